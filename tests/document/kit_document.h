#pragma once
// One document with every page feature, written the same way into each format: a header line on
// every page, a title page with the contents, a report whose grid runs over a page break (its
// header row repeated) with a note below it and pictures of screen and of print resolution, a
// report with a landscape part, a report whose table cell holds a line break.

#include "document/document_report_writer.h"

#include <QFileInfo>

#include <QImage>
#include <QPainter>

namespace ses::kit {

inline const QString kHeader = QStringLiteral("Проект: Дача. Вариант: Основной");
inline const QStringList kTitles = {QStringLiteral("Выбор солнечных панелей."),
                                    QStringLiteral("Структурная схема."),
                                    QStringLiteral("Выбор аккумуляторной батареи.")};
constexpr int kGridRows = 70; // and the header row

// A picture of `width` x `height` pixels at `dotsPerInch`.
inline QImage picture(int width, int height, qreal dotsPerInch) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(Qt::darkBlue);
    painter.drawEllipse(QRect(0, 0, width - 1, height - 1));
    painter.end();
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Saved under `path`, its suffix the format.
inline QString writeDocument(const QString& path) {
    DocumentReportWriter w(QFileInfo(path).absolutePath());
    w.setPageHeader(kHeader);
    w.appendReports(true);
    w.openReport();
    w.writeTitle(QStringLiteral("\r\rСводный отчет по варианту\r\r"));
    w.writeContents();
    w.closeReport();

    w.openReport();
    w.writeTitle(kTitles[0] + QStringLiteral("\r\r"));
    w.writeHeading(QStringLiteral("Таблица массивов.\r"));
    std::vector<QStringList> grid = {{QStringLiteral("Массив"), QStringLiteral("Сборок, шт.")}};
    for (int i = 1; i <= kGridRows; ++i)
        grid.push_back({QStringLiteral("Массив %1").arg(i), QString::number(i)});
    w.writeGridTable(grid);
    w.writeText(QStringLiteral("Примечание.\rКоличество сборок указано в штуках.\r"));
    w.insertPicture(picture(300, 150, 96));   // 300 x 150 document pixels
    w.insertPicture(picture(1181, 591, 300)); // 100 x 50 mm
    w.closeReport();

    w.openReport();
    w.writeTitle(kTitles[1] + u'\r');
    w.beginLandscape();
    w.insertPicture(picture(3000, 1500, 300)); // 254 x 127 mm: within a landscape page only
    w.endLandscape();
    w.writeText(QStringLiteral("После схемы.\r"));
    w.closeReport();

    w.openReport();
    w.writeTitle(kTitles[2] + u'\r');
    w.writePairsTable({{QStringLiteral("Емкость"), QStringLiteral("200 А·ч\nпри 20 °C")},
                       {QStringLiteral("Напряжение"), QStringLiteral("12 В")}});
    w.closeReport();
    return w.saveDocument(path);
}

} // namespace ses::kit
