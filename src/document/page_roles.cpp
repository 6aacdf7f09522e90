/*
 * Stores the page roles of paragraphs and tables as user properties of their Qt formats and reads
 * them back. The setters clear a property when its role has the default value, so equal roles give
 * equal formats. bodyItems walks the root frame once and carries the orientation from each turning
 * paragraph to the items after it.
 */
#include "document/page_roles.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace ses {

namespace {

enum Property {
    // The properties are numbered one after another from an offset past QTextFormat::UserProperty.
    kTurn = QTextFormat::UserProperty + 0x5e5,
    kKeepWithNext,
    kContentsEntry,
    kTableOrdinal,
    kContentsText,
};

} // namespace

QString contentsText(const QTextBlock& block) {
    const QString named = block.blockFormat().stringProperty(kContentsText);
    // A title with no stored line is listed by its text, with runs of whitespace collapsed.
    return named.isEmpty() ? block.text().simplified() : named;
}

void setContentsText(QTextBlockFormat& format, const QString& text) {
    if (text.isEmpty())
        format.clearProperty(kContentsText);
    else
        format.setProperty(kContentsText, text);
}

BlockRole blockRole(const QTextBlockFormat& format) {
    BlockRole role;
    role.outlineLevel = format.headingLevel();
    // An absent property reads as 0, which is PageTurn::None.
    role.turn = static_cast<PageTurn>(format.intProperty(kTurn));
    role.keepWithNext = format.boolProperty(kKeepWithNext);
    role.contentsEntry = format.boolProperty(kContentsEntry);
    return role;
}

void setBlockRole(QTextBlockFormat& format, const BlockRole& role) {
    format.setHeadingLevel(role.outlineLevel);
    if (role.turn == PageTurn::None)
        format.clearProperty(kTurn);
    else
        format.setProperty(kTurn, static_cast<int>(role.turn));
    if (role.keepWithNext)
        format.setProperty(kKeepWithNext, true);
    else
        format.clearProperty(kKeepWithNext);
    if (role.contentsEntry)
        format.setProperty(kContentsEntry, true);
    else
        format.clearProperty(kContentsEntry);
}

TableRole tableRole(const QTextTable& table) {
    const QTextTableFormat format = table.format();
    // keepWhole: a 20-row table is kept whole, a 21-row one is not.
    return {format.headerRowCount(), table.rows() <= kShortTableRows,
            format.boolProperty(kKeepWithNext)};
}

void numberTable(QTextTable& table, int ordinal) {
    QTextTableFormat format = table.format();
    format.setProperty(kTableOrdinal, ordinal);
    table.setFormat(format);
}

void keepTableWithNext(QTextTable& table) {
    QTextTableFormat format = table.format();
    format.setProperty(kKeepWithNext, true);
    table.setFormat(format);
}

std::vector<BodyItem> bodyItems(const QTextDocument& document) {
    std::vector<BodyItem> items;
    bool landscape = false;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            // A table takes the orientation already in force, because only a paragraph can turn
            // the pages.
            items.push_back({QTextBlock(), table, landscape});
        } else if (it.currentBlock().isValid()) {
            const PageTurn turn = blockRole(it.currentBlock().blockFormat()).turn;
            // A Portrait turn sets landscape to false, and None keeps the earlier orientation.
            if (turn != PageTurn::None)
                landscape = turn == PageTurn::Landscape;
            items.push_back({it.currentBlock(), nullptr, landscape});
        }
    }
    return items;
}

} // namespace ses
