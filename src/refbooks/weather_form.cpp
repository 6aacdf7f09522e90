/*
 * Draws a region's weather year as two pictures and a month table, and shows them in a dialog that
 * switches between the measured year and the synthetic years. weatherHeatMap and dailySumsPicture
 * return plain QImages, so the window and the exported report draw with the same code, only at
 * different heights. The constructor loads the region's climate once. showYear then loads one year
 * with regionYear, computes its figures with weatherFigures, keeps both and calls fill, which
 * redraws the pictures and refills the table and the dull-run text. writeReport reads the same
 * kept state, so a report shows the year last shown.
 */
#include "refbooks/weather_form.h"

#include "data/store.h"
#include "document/report_writer.h"
#include "lib/months.h"
#include "lib/numbers.h"
#include "lib/prompter.h"
#include "widgets/dialog_buttons.h"
#include "widgets/report_export.h"
#include "widgets/windows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ses {

namespace {

constexpr int kDays = weather::kDaysInYear;
const QStringList kShortMonths = {
    QStringLiteral("янв"), QStringLiteral("фев"), QStringLiteral("мар"), QStringLiteral("апр"),
    QStringLiteral("май"), QStringLiteral("июн"), QStringLiteral("июл"), QStringLiteral("авг"),
    QStringLiteral("сен"), QStringLiteral("окт"), QStringLiteral("ноя"), QStringLiteral("дек")};

// The heat map's scale: dark blue through red and yellow to white over 0 .. 1000 W/m2.
QColor heatColour(double w) {
    struct Stop {
        double at;
        int r, g, b;
    };
    static const Stop stops[] = {{0, 12, 12, 40},     {0.15, 50, 30, 120},  {0.35, 170, 40, 90},
                                 {0.6, 235, 110, 30}, {0.85, 250, 220, 60}, {1, 255, 255, 235}};
    // Irradiance is scaled to 0..1 and clamped, so negative values take the first stop's colour
    // and anything over 1000 W/m2 takes the last.
    const double x = std::clamp(w / 1000, 0.0, 1.0);
    // Finds the first stop at or above x and interpolates each channel linearly from the stop
    // before it. For example, w = 250 gives x = 0.25, which lies between 0.15 and 0.35, so t = 0.5
    // and red = 50 + 0.5 * (170 - 50) = 110.
    for (size_t i = 1; i < std::size(stops); ++i)
        if (x <= stops[i].at) {
            const Stop& a = stops[i - 1];
            const Stop& b = stops[i];
            const double t = (x - a.at) / (b.at - a.at);
            return QColor(int(a.r + t * (b.r - a.r)), int(a.g + t * (b.g - a.g)),
                          int(a.b + t * (b.b - a.b)));
        }
    // Reached only when x compares greater than no stop, as with a NaN input; the colour is the
    // last stop's.
    return QColor(255, 255, 235);
}

// x of the start of day `d` within a plot `left` .. `left + width`.
double dayX(int d, double left, double width) {
    // Days are spread evenly at width / kDays each, so day kDays maps to the right edge; the
    // result is fractional.
    return left + width * d / kDays;
}

// Walks the months, adding up day offsets from weather::kMonthDays. At each month's first day it
// draws a tick down from y and centres the short month name in that month's span. A final tick
// closes the last month at the right edge.
void drawMonthAxis(QPainter& p, double left, double width, double y) {
    const QFontMetrics fm = p.fontMetrics();
    int first = 0;
    for (int m = 0; m < 12; ++m) {
        const int days = weather::kMonthDays[size_t(m)];
        const double x0 = dayX(first, left, width), x1 = dayX(first + days, left, width);
        p.drawLine(QPointF(x0, y), QPointF(x0, y + 4));
        p.drawText(QRectF(x0, y + 2, x1 - x0, fm.height() + 2), Qt::AlignCenter, kShortMonths[m]);
        first += days;
    }
    p.drawLine(QPointF(left + width, y), QPointF(left + width, y + 4));
}

// Number cells are right-aligned and text cells left-aligned, both vertically centred.
QTableWidgetItem* cell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter)
                                  : (Qt::AlignLeft | Qt::AlignVCenter));
    return item;
}

} // namespace

// Margins come from font metrics. The left margin fits the widest hour label, the right fits the
// colour scale and its labels, and the bottom fits the month names. Each day is one column and
// each hour one row of height plotHeight / 24.
QImage weatherHeatMap(const weather::WeatherYear& year, int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QFontMetrics fm = p.fontMetrics();
    const double left = fm.horizontalAdvance(QStringLiteral("24 ч")) + 8;
    const double scaleWidth = fm.horizontalAdvance(QStringLiteral("1000")) + 26;
    const double plotWidth = width - left - scaleWidth - 6;
    const double top = 4, plotHeight = height - top - fm.height() - 8;
    const double cellH = plotHeight / 24;
    for (int d = 0; d < kDays; ++d) {
        const double x0 = dayX(d, left, plotWidth), x1 = dayX(d + 1, left, plotWidth);
        for (int h = 0; h < 24; ++h) {
            // Hours are stored day by day: hour h of day d sits at index d * 24 + h, so day 1 hour
            // 0 is index 24. Indexes past the end of year.hours are drawn as zero.
            const size_t i = size_t(d * 24 + h);
            const double w = i < year.hours.size() ? year.hours[i].ghi : 0;
            // Each cell is widened and heightened by half a pixel, so adjacent fractional
            // rectangles overlap instead of leaving gaps.
            p.fillRect(QRectF(x0, top + h * cellH, x1 - x0 + 0.5, cellH + 0.5), heatColour(w));
        }
    }
    p.setPen(Qt::black);
    p.drawRect(QRectF(left, top, plotWidth, plotHeight));
    // Hour ticks at 0, 6, 12, 18 and 24, labelled in hours.
    for (int h = 0; h <= 24; h += 6) {
        const double y = top + h * cellH;
        p.drawLine(QPointF(left - 4, y), QPointF(left, y));
        p.drawText(QRectF(0, y - fm.height() / 2.0, left - 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 ч").arg(h));
    }
    drawMonthAxis(p, left, plotWidth, top + plotHeight);
    // The scale, W/m2.
    const double sx = left + plotWidth + 8;
    // The scale is painted one band at a time from the bottom, with band k coloured for 1000 * k /
    // plotHeight W/m2.
    for (int k = 0; k < int(plotHeight); ++k)
        p.fillRect(QRectF(sx, top + plotHeight - k - 1, 10, 1.5),
                   heatColour(1000.0 * k / plotHeight));
    p.drawRect(QRectF(sx, top, 10, plotHeight));
    for (int w : {0, 500, 1000}) {
        // The labels 0, 500 and 1000 sit on the same linear scale, with 1000 at the top of the
        // plot.
        const double y = top + plotHeight - plotHeight * w / 1000;
        p.drawText(QRectF(sx + 12, y - fm.height() / 2.0, scaleWidth, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(w));
    }
    return img;
}

// Uses the same margins as the heat map, so both pictures line up at equal widths. The vertical
// scale runs from 0 to peak: the largest daily sum rounded up to a whole number, and at least 1,
// so an all-zero year still divides by a nonzero value.
QImage dailySumsPicture(const WeatherFigures& f, const weather::DullRun& longest, int width,
                        int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm = p.fontMetrics();
    const double left = fm.horizontalAdvance(QStringLiteral("24 ч")) + 8;
    const double scaleWidth = fm.horizontalAdvance(QStringLiteral("1000")) + 26;
    const double plotWidth = width - left - scaleWidth - 6;
    const double top = 4, plotHeight = height - top - fm.height() - 8;
    double peak = 1;
    for (double v : f.daily)
        peak = std::max(peak, v);
    peak = std::ceil(peak);
    const auto y = [&](double v) { return top + plotHeight - plotHeight * v / peak; };
    for (int d = 0; d < kDays; ++d) {
        const int m = weather::monthOfDay(d);
        const double mean = f.months.radiation[size_t(m)];
        // A day is dull when its sum is under a third of its month's mean, and months with a zero
        // mean mark no day dull. For example, a mean of 3.0 turns days under 1.0 grey.
        const bool dull = mean > 0 && f.daily[size_t(d)] < mean / 3;
        // Whole pixels, so that neighbouring days leave no seam between them.
        const int x0 = int(std::floor(dayX(d, left, plotWidth)));
        const int x1 = int(std::floor(dayX(d + 1, left, plotWidth)));
        // The bar top is rounded to a whole pixel. Bars are at least one pixel wide, even where a
        // day is narrower than a pixel.
        const int top0 = int(std::lround(y(f.daily[size_t(d)])));
        p.fillRect(QRect(x0, top0, std::max(1, x1 - x0), int(top + plotHeight) - top0),
                   dull ? QColor(120, 120, 120) : QColor(230, 160, 30));
    }
    // The month's mean daily sum.
    p.setPen(QPen(QColor(30, 60, 160), 1.5));
    // Each month's mean is drawn as a horizontal segment across its days on the bars' scale, which
    // forms a step line.
    int first = 0;
    for (int m = 0; m < 12; ++m) {
        const int days = weather::kMonthDays[size_t(m)];
        const double v = y(f.months.radiation[size_t(m)]);
        p.drawLine(QPointF(dayX(first, left, plotWidth), v),
                   QPointF(dayX(first + days, left, plotWidth), v));
        first += days;
    }
    // A run of zero days draws no frame. The frame reaches 2 px past the run on each side, so it
    // stays visible beside the bars.
    if (longest.days > 0) {
        p.setPen(QPen(QColor(200, 0, 0), 2));
        const double x0 = dayX(longest.firstDay, left, plotWidth) - 2;
        const double x1 = dayX(longest.firstDay + longest.days, left, plotWidth) + 2;
        p.drawRect(QRectF(x0, top + 1, x1 - x0, plotHeight - 2));
    }
    p.setPen(Qt::black);
    p.drawRect(QRectF(left, top, plotWidth, plotHeight));
    // Labels every 4 above a peak of 8, otherwise every 2. For example, a peak of 7 gives 0, 2, 4,
    // 6 and a peak of 9 gives 0, 4, 8.
    const int step = peak > 8 ? 4 : 2;
    for (int v = 0; v <= int(peak); v += step) {
        p.drawLine(QPointF(left - 4, y(v)), QPointF(left, y(v)));
        p.drawText(QRectF(0, y(v) - fm.height() / 2.0, left - 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    drawMonthAxis(p, left, plotWidth, top + plotHeight);
    return img;
}

// Offers year 0 when the region has a measured year, and synthetic years 1..years when it has a
// site; each item's data carries the year number showYear expects.
TWeatherForm::TWeatherForm(Store& store, Prompter& prompter, qint64 regionKod, int years,
                           QWidget* parent)
    : QDialog(parent), m_store(store), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TWeatherForm"));
    m_region = regionClimate(store, regionKod);

    m_yearBox = new QComboBox(this);
    m_yearBox->setObjectName(QStringLiteral("year"));
    if (m_region.measured)
        m_yearBox->addItem(QStringLiteral("измеренный (из файла погоды)"), 0);
    if (m_region.site)
        for (int k = 1; k <= years; ++k)
            m_yearBox->addItem(QStringLiteral("синтетический %1").arg(k), k);
    auto* yearLabel = new QLabel(QStringLiteral("Год:"), this);
    yearLabel->setBuddy(m_yearBox);
    auto* regionLabel = new QLabel(QStringLiteral("Регион \"%1\".").arg(m_region.name), this);
    regionLabel->setObjectName(QStringLiteral("region"));
    // Plain text, so a region name is never read as markup.
    regionLabel->setTextFormat(Qt::PlainText);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);

    m_heat = new QLabel(this);
    m_heat->setObjectName(QStringLiteral("heatMap"));
    m_daily = new QLabel(this);
    m_daily->setObjectName(QStringLiteral("dailySums"));
    m_runs = new QLabel(this);
    m_runs->setObjectName(QStringLiteral("dullRuns"));
    m_runs->setWordWrap(true);
    m_runs->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The header holds the titles; fill puts row r of monthRows, after its title row, into table
    // row r - 1.
    m_months = new QTableWidget(13, 6, this);
    m_months->setObjectName(QStringLiteral("months"));
    m_months->setHorizontalHeaderLabels(
        {QStringLiteral("Месяц"), QStringLiteral("Год,\nкВт*ч/(м2*день)"),
         QStringLiteral("Регион,\nкВт*ч/(м2*день)"), QStringLiteral("Откл.,\n%"),
         QStringLiteral("Сумма,\nкВт*ч/м2"), QStringLiteral("Tср.,\nград.")});
    m_months->verticalHeader()->hide();
    m_months->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_months->setSelectionMode(QAbstractItemView::NoSelection);
    m_months->verticalHeader()->setDefaultSectionSize(m_months->fontMetrics().height() + 4);
    // Scroll bars stay off because fill sizes the table to show all of its content.
    m_months->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_months->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_export = makeExportButton(this, QStringLiteral("Экспорт погоды года в текстовый документ"));
    // The export writes the same state the window shows, through writeReport.
    connect(m_export, &QPushButton::clicked, this, [this] {
        // A region of the catalog, of no project: the page header names the region.
        exportReport(m_prompter,
                     QStringLiteral("Справочник регионов. Регион \"%1\".").arg(m_region.name),
                     [this](ReportWriter& w) { writeReport(w); });
    });
    const DialogButtons buttons = makeDialogButtons(this, info, closeRow({m_export}));

    auto* top = new QHBoxLayout;
    top->addWidget(regionLabel);
    top->addSpacing(20);
    top->addWidget(yearLabel);
    top->addWidget(m_yearBox);
    top->addStretch(1);

    auto* pictures = new QVBoxLayout;
    pictures->addWidget(new QLabel(
        QStringLiteral("Суммарная радиация на горизонтальную площадку по часам, Вт/м2:"), this));
    pictures->addWidget(m_heat);
    pictures->addWidget(new QLabel(QStringLiteral("Суммы за день, кВт*ч/м2 (серые - пасмурные "
                                                  "дни, красная рамка - самая длинная их серия; "
                                                  "линия - среднее за месяц):"),
                                   this));
    pictures->addWidget(m_daily);
    pictures->addStretch(1);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Месяцы года и значения региона:"), this));
    side->addWidget(m_months);
    side->addWidget(m_runs, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(pictures);
    body->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_note);
    layout->addLayout(body, 1);
    layout->addLayout(buttons.layout);

    // activated fires only on the user's choice, so the setCurrentIndex inside showYear does not
    // call back into it.
    connect(m_yearBox, &QComboBox::activated, this,
            [this](int index) { showYear(m_yearBox->itemData(index).toInt()); });
    // The first offered year is shown first, which is the measured one when there is one. With no
    // year offered at all, the region's problem replaces the pictures and export is disabled.
    if (m_yearBox->count() > 0) {
        showYear(m_yearBox->itemData(0).toInt());
    } else {
        m_note->setText(m_region.problem);
        m_export->setEnabled(false);
    }
}

QList<int> TWeatherForm::offeredYears() const {
    QList<int> years;
    for (int i = 0; i < m_yearBox->count(); ++i)
        years << m_yearBox->itemData(i).toInt();
    return years;
}

// Refuses a year the combo does not offer, with a message that differs for the measured and the
// synthetic case. On a database error, or a year regionYear could not make, the previous year's
// state and selection stay as they were, because members are assigned only after every check has
// passed.
bool TWeatherForm::showYear(int year) {
    const int index = m_yearBox->findData(year);
    if (index < 0) {
        m_prompter.error(
            year == 0 ? QStringLiteral("У региона \"%1\" нет измеренного года.").arg(m_region.name)
                      : QStringLiteral("Синтетического года %1 нет: число лет "
                                       "задано в параметрах программы.")
                            .arg(year));
        return false;
    }
    RegionWeatherYear y;
    try {
        y = regionYear(m_store, m_region, year);
    } catch (const DbError& e) {
        m_prompter.error(e.message());
        return false;
    }
    if (!y.year) {
        m_prompter.error(y.problem);
        return false;
    }
    // Keeps the combo in step when showYear is called directly rather than from the combo.
    m_yearBox->setCurrentIndex(index);
    m_year = year;
    m_title = y.title;
    m_hours = std::move(y.year);
    m_figures = weatherFigures(*m_hours);
    fill();
    return true;
}

void TWeatherForm::fill() {
    // The note says whether the hours come from the imported file (year 0) or from the synthetic
    // model.
    m_note->setText(
        m_year == 0
            ? QStringLiteral("Показан %1: часы файла, сохраненные при импорте климата региона.")
                  .arg(m_title)
            : QStringLiteral("Показан %1: дни по марковским цепям, часы по модели TAG из "
                             "среднемесячной радиации региона на горизонтальную площадку; год "
                             "повторяется при каждом открытии.")
                  .arg(m_title));
    // With no dull runs, a value-initialised run is passed instead, and the picture frames a run
    // only when its days are above zero.
    const weather::DullRun longest =
        m_figures.dullest.empty() ? weather::DullRun{} : m_figures.dullest.front();
    // Window sizes; the report draws both pictures taller.
    m_heat->setPixmap(QPixmap::fromImage(weatherHeatMap(*m_hours, 820, 220)));
    m_daily->setPixmap(QPixmap::fromImage(dailySumsPicture(m_figures, longest, 820, 180)));

    const std::vector<QStringList> rows = monthRows();
    // Starts at r = 1 to skip the title row, which the table header already shows.
    for (int r = 1; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            m_months->setItem(r - 1, c, cell(rows[size_t(r)][c], c > 0));
    m_months->resizeColumnsToContents();
    // Adds the frame, the header and every column width and row height, so the table is exactly
    // large enough to show every cell. This runs after resizeColumnsToContents, so the widths fit
    // the new texts.
    int width = 2 * m_months->frameWidth(), height = 2 * m_months->frameWidth();
    for (int c = 0; c < m_months->columnCount(); ++c)
        width += m_months->columnWidth(c);
    height += m_months->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < m_months->rowCount(); ++r)
        height += m_months->rowHeight(r);
    m_months->setFixedSize(width, height);

    m_runs->setText(dullRunLines().join(QLatin1Char('\n')));
}

std::vector<QStringList> TWeatherForm::monthRows() const {
    // Without hours, only the title row is returned, computed with no site.
    if (!m_hours)
        return {weatherMonthRows(m_figures, std::nullopt).front()};
    return weatherMonthRows(m_figures, m_region.site);
}

QStringList TWeatherForm::dullRunLines() const {
    return weatherDullRunLines(m_figures);
}

// Separates paragraphs with "\r". Without hours, only the region's problem follows the title.
// Otherwise the month table comes first, then both pictures at heights taller than in the window,
// then the dull-run lines one per paragraph.
void TWeatherForm::writeReport(ReportWriter& w) const {
    w.openReport();
    w.writeTitle(windowTitle() + QStringLiteral("\r\r"));
    w.writeText(QStringLiteral("Регион \"%1\", %2.\r").arg(m_region.name, m_title));
    if (!m_hours) {
        w.writeText(m_region.problem + QStringLiteral("\r"));
        return;
    }
    w.writeHeading(QStringLiteral("Месяцы года и значения региона\r"));
    w.writeGridTable(monthRows());
    w.writeHeading(QStringLiteral("\rСуммарная радиация на горизонтальную площадку по часам, "
                                  "Вт/м2\r"));
    w.insertPicture(weatherHeatMap(*m_hours, 820, 240));
    w.writeHeading(QStringLiteral("\rСуммы за день, кВт*ч/м2\r"));
    const weather::DullRun longest =
        m_figures.dullest.empty() ? weather::DullRun{} : m_figures.dullest.front();
    w.insertPicture(dailySumsPicture(m_figures, longest, 820, 200));
    const QStringList runs = dullRunLines();
    w.writeText(QStringLiteral("\r") + runs.join(QLatin1Char('\r')) + QStringLiteral("\r"));
}

} // namespace ses
