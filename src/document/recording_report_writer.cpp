/*
 * Keeps every call made on the writer as one Block, appended to m_blocks in call order. Tests then
 * read the blocks directly, or as one text line per block through summary(). The tables, picture
 * and orientation calls keep only what summary() and the tests need: the rows, and the picture's
 * size and resolution instead of its pixels. Nothing is written anywhere, and clear() starts a new
 * recording.
 */
#include "document/recording_report_writer.h"

#include <algorithm>

namespace ses {

void RecordingReportWriter::openReport() {
    add({Block::Open, {}, {}, {}});
}

void RecordingReportWriter::writeTitle(const QString& text) {
    add({Block::Title, text, {}, {}});
}

void RecordingReportWriter::writeHeading(const QString& text) {
    add({Block::Heading, text, {}, {}});
}

void RecordingReportWriter::writeText(const QString& text) {
    add({Block::Text, text, {}, {}});
}

void RecordingReportWriter::writeGridTable(const std::vector<QStringList>& rows) {
    add({Block::GridTable, {}, rows, {}});
}

void RecordingReportWriter::writePairsTable(const std::vector<std::pair<QString, QString>>& pairs) {
    // Each pair becomes a row of two cells, label then value, so rows.size() is the number of
    // pairs that summary() reports.
    std::vector<QStringList> rows;
    rows.reserve(pairs.size());
    for (const auto& [label, value] : pairs)
        rows.push_back({label, value});
    add({Block::PairsTable, {}, std::move(rows), {}});
}

void RecordingReportWriter::insertPicture(const QImage& picture) {
    // The resolution is converted from dots per metre to dots per inch (0.0254 m to the inch): a
    // screen image at 3780 dots/m gives 96.012, rounded to 96.
    add({Block::Picture, {}, {}, picture.size(), qRound(picture.dotsPerMeterX() * 0.0254)});
}

void RecordingReportWriter::beginLandscape() {
    add({Block::Landscape, {}, {}, {}});
}

void RecordingReportWriter::endLandscape() {
    add({Block::Portrait, {}, {}, {}});
}

QString RecordingReportWriter::closeReport() {
    add({Block::Close, {}, {}, {}});
    // Nothing is written, so there is no path to return.
    return {};
}

QStringList RecordingReportWriter::summary() const {
    QStringList lines;
    for (const Block& block : m_blocks) {
        switch (block.kind) {
        case Block::Open:
            lines << QStringLiteral("open");
            break;
        case Block::Title:
            lines << QStringLiteral("title: ") + block.text;
            break;
        case Block::Heading:
            lines << QStringLiteral("heading: ") + block.text;
            break;
        case Block::Text:
            lines << QStringLiteral("text: ") + block.text;
            break;
        case Block::GridTable: {
            // The column count is the widest row's, so a ragged table still reports its largest
            // row; a table with no rows gives "grid 0x0".
            qsizetype columns = 0;
            for (const QStringList& row : block.rows)
                columns = std::max(columns, row.size());
            lines << QStringLiteral("grid %1x%2").arg(block.rows.size()).arg(columns);
            break;
        }
        case Block::PairsTable:
            lines << QStringLiteral("pairs %1").arg(block.rows.size());
            break;
        case Block::Picture:
            lines << QStringLiteral("picture %1x%2")
                         .arg(block.pictureSize.width())
                         .arg(block.pictureSize.height());
            break;
        case Block::Landscape:
            lines << QStringLiteral("landscape");
            break;
        case Block::Portrait:
            lines << QStringLiteral("portrait");
            break;
        case Block::Close:
            lines << QStringLiteral("close");
            break;
        }
    }
    return lines;
}

} // namespace ses
