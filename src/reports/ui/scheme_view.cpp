/*
 * Shows a laid-out structural scheme in a scroll area through a QLabel's pixmap. show keeps the
 * full picture and whether it is the cleared one, and present decides how to display it. A cleared
 * picture is not shown at all. A picture larger than the viewport is reduced to fit when fitting
 * is on, and any other picture is shown at full size. resizeEvent and setFitted call present
 * again, so the reduced copy follows the window while m_image stays at its scales. draw reads a
 * variant by key, lays it out and paints it, and the free functions build and check the scale
 * fields the hosts share.
 */
#include "reports/ui/scheme_view.h"

#include "lib/entry.h"
#include "lib/prompter.h"
#include "reports/scheme_store.h"
#include "widgets/look.h"
#include "widgets/number_field.h"
#include "widgets/step_buttons.h"
#include "widgets/wait_cursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

#include <memory>

namespace ses {

SchemeView::SchemeView(QWidget* parent) : QScrollArea(parent) {
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(m_label);
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Window);
    // The view starts on the cleared picture, which present shows as an empty label.
    clear();
}

void SchemeView::show(const QImage& image, bool cleared) {
    m_image = image;
    m_cleared = cleared;
    present();
}

void SchemeView::present() {
    // Nothing to draw: the area stays empty in the window colour.
    if (m_cleared) {
        m_label->clear();
        return;
    }
    const QSize room = maximumViewportSize();
    // The room is recorded so that resizeEvent can skip presenting again when the room has not
    // changed.
    m_shownRoom = room;
    const bool larger = m_image.width() > room.width() || m_image.height() > room.height();
    if (!m_fitted || !larger || room.isEmpty()) {
        m_label->setPixmap(QPixmap::fromImage(m_image));
        return;
    }
    // The picture is reduced keeping its proportions. A 1200 x 800 picture in 600 x 600 pixels of
    // room is shown at 600 x 400, and a smaller picture is never enlarged.
    m_label->setPixmap(
        QPixmap::fromImage(m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void SchemeView::setFitted(bool on) {
    m_fitted = on;
    setProperty(kScaleSetByHand, !on);
    present();
}

QCheckBox* SchemeView::makeFitBox(QWidget* parent) {
    auto* box = new QCheckBox(QStringLiteral("По размеру окна"), parent);
    box->setObjectName(QStringLiteral("fitScheme"));
    box->setToolTip(QStringLiteral(
        "Схема, не помещающаяся в окне, показывается уменьшенной так, чтобы она была видна "
        "целиком; в отчет она попадает в заданном масштабе"));
    box->setChecked(m_fitted);
    connect(box, &QCheckBox::toggled, this, [this](bool on) { setFitted(on); });
    return box;
}

void SchemeView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (m_fitted && !m_cleared && maximumViewportSize() != m_shownRoom)
        present();
}

void SchemeView::clear() {
    QImage cleared(50, 50, QImage::Format_RGB32);
    cleared.fill(palette().color(QPalette::Window));
    show(cleared, true);
}

bool SchemeView::draw(TDataModule1& dm, Prompter& prompter, qint64 kod,
                      const SchemeOptions& options) {
    std::optional<QString> refusal;
    {
        // The wait cursor lives only in this block, so it is gone before any refusal message is
        // shown.
        WaitCursor wait;
        const std::optional<SchemeVariant> variant = schemeVariant(dm, kod);
        if (!variant) {
            clear();
            return false;
        }
        SchemeOptions o = options;
        // The scheme is laid out on the palette's Base colour, not the Window colour of the
        // cleared picture.
        o.window = palette().color(QPalette::Base);
        const TextMeasure measure = fontTextMeasure();
        const SchemeLayout layout = structuralScheme(*variant, o, measure);
        if (fitsPainter(layout.drawing.size))
            show(ses::render(layout.drawing), false);
        else
            refusal = schemeSizeRefusal(*variant, o, measure);
    }
    if (refusal) {
        prompter.error(*refusal);
        return false;
    }
    return true;
}

SchemeScaleField addSchemeScale(QGridLayout* grid, int row, const QString& caption, int initial,
                                Prompter& prompter, QWidget* parent) {
    SchemeScaleField s;
    s.field = new NumberField(NumberField::Kind::Integer, parent);
    s.field->setPrompter(&prompter);
    s.field->setValue(initial);
    s.field->setMaximumWidth(70);
    s.steps = new StepButtons(s.field, 1, parent);
    s.steps->setDownRule(StepButtons::Mode::LowerBound, 10, QStringLiteral("0"));
    grid->addWidget(new QLabel(caption, parent), row, 0, Qt::AlignRight);
    grid->addWidget(s.field, row, 1);
    grid->addWidget(s.steps, row, 2);
    return s;
}

std::optional<SchemeOptions> checkedSchemeScales(Prompter& prompter, NumberField* panels,
                                                 NumberField* battery, bool currents) {
    for (const auto& [field, quantity] :
         {std::pair{panels, QStringLiteral("масштаба отображения солнечных панелей")},
          std::pair{battery, QStringLiteral("масштаба отображения АБ")}}) {
        std::optional<QString> error = checkNonZeroWhole(field->text(), quantity);
        // A negative scale cannot be typed, but one handed over from elsewhere is refused the
        // same way as 0.
        if (!error && *parseInteger(field->text()) < 0)
            error = QStringLiteral("Значение %1 должно быть больше 0.").arg(quantity);
        if (error) {
            prompter.error(*error);
            field->setFocus();
            return std::nullopt;
        }
    }
    SchemeOptions o;
    // Both texts passed the check above, so parseInteger holds a value here.
    o.panelScale = *parseInteger(panels->text());
    o.batteryScale = *parseInteger(battery->text());
    o.currents = currents;
    return o;
}

} // namespace ses
