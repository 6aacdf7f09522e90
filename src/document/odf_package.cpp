/*
 * Reworks an OpenDocument text package whose paragraph styles are named after the QTextDocument's
 * block format indices, so that it carries the report's page roles. odfPages reads those roles
 * from the document: each table's header rows and keeping, and each paragraph style that turns a
 * page, keeps with the next, is a heading or is a contents line. repairedPackage unpacks the zip
 * with readZip and passes content.xml through the text rewrites in a fixed order. It adds a
 * styles.xml with page layouts, header and footer when the package has none, and lists that file
 * in the manifest. writeZip then packs every entry again, uncompressed. The rewrites work on the
 * XML text as it is laid out, not on a parsed tree.
 */
#include "document/odf_package.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamWriter>
#include <QtEndian>
#include <zlib.h>

#include <functional>

namespace ses {

namespace {

// Little-endian reads at a byte offset; readZip checks that each record lies inside the archive
// before reading its fields.
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

void put16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void put32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// Raw deflate, as zip entries hold it: the negative window bits tell zlib to expect no zlib header
// or checksum. The stream is inflated in one call into a buffer of the declared size. A stream
// that does not end there, or gives another number of bytes, is refused.
std::optional<QByteArray> inflateRaw(const QByteArray& data, quint32 size) {
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int rc = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    if (rc != Z_STREAM_END || s.total_out != size)
        return std::nullopt;
    return out;
}

// Styles added at the start of content.xml's automatic styles (made where there are none).
void addAutomaticStyles(QString& xml, const QString& styles) {
    const QString open = QStringLiteral("<office:automatic-styles>");
    const qsizetype at = xml.indexOf(open);
    // The new styles go right after the opening tag, ahead of the existing ones. Without that
    // element, a new one is placed just before office:body.
    if (at >= 0)
        xml.insert(at + open.size(), styles);
    else
        xml.replace(QStringLiteral("<office:body>"),
                    open + styles + QStringLiteral("</office:automatic-styles><office:body>"));
}

// Adds attributes to the style `name` of `family`: `styleAttributes` to the style itself,
// `properties` to its <`element`> (made when it has none). An attribute the style has already
// stays as it is.
void amendStyle(QString& xml, const QString& name, const QString& family, const QString& element,
                const std::vector<std::pair<QString, QString>>& properties,
                const std::vector<std::pair<QString, QString>>& styleAttributes = {}) {
    // The style is found by the exact text of its opening tag, name first and family second; any
    // other style is left as it is.
    const QString open =
        QStringLiteral("<style:style style:name=\"%1\" style:family=\"%2\"").arg(name, family);
    const qsizetype at = xml.indexOf(open);
    if (at < 0)
        return;
    // An attribute counts as present when its name followed by '=' appears anywhere in the tag's
    // text, and a present attribute keeps its value.
    const auto attributes = [](const QString& tag,
                               const std::vector<std::pair<QString, QString>>& list) {
        QString added;
        for (const auto& [attribute, value] : list) {
            if (!tag.contains(attribute + u'='))
                added += QStringLiteral(" %1=\"%2\"").arg(attribute, value);
        }
        return added;
    };
    const qsizetype styleEnd = xml.indexOf(u'>', at);
    const qsizetype end = xml.indexOf(QStringLiteral("</style:style>"), at);
    const QString elementOpen = u'<' + element;
    // The first <element after the style's start belongs to this style only when it lies before
    // the style's closing tag.
    qsizetype props = xml.indexOf(elementOpen, at);
    if (props >= 0 && (end < 0 || props < end)) {
        const qsizetype tagEnd = xml.indexOf(u'>', props);
        xml.insert(props + elementOpen.size(),
                   attributes(xml.mid(props, tagEnd - props), properties));
    } else if (!properties.empty() && end >= 0) {
        // Without such an element, a self-closing one is placed right after the style's opening
        // tag.
        xml.insert(styleEnd + 1, elementOpen + attributes({}, properties) + QStringLiteral("/>"));
    }
    // The style's own attributes go in last. Their place lies before styleEnd and props, so
    // inserting them earlier would shift the positions the properties insertion uses.
    xml.insert(at + open.size(), attributes(xml.mid(at, styleEnd - at), styleAttributes));
}

// The master page names are defined by pageStyles and named in paragraph styles by
// applyParagraphRoles. kContentsStyle is both the contents lines' style and the index template's
// style.
const QString kLandscapeMaster = QStringLiteral("Landscape");
const QString kPortraitMaster = QStringLiteral("Standard");
const QString kContentsStyle = QStringLiteral("Contents_20_1");

} // namespace

// Reads the entries by following the central directory's offsets. A record out of bounds, a wrong
// signature, a failed inflate, or a method other than stored (0) or deflated (8) rejects the whole
// archive, and repairedPackage then returns the package as it came.
std::optional<ZipEntries> readZip(const QByteArray& zip) {
    // The end-of-central-directory record: the last "PK\5\6" with room for its 22 bytes.
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > zip.size())
        return std::nullopt;
    // The end record holds the entry count at offset 10 and the directory's start at offset 16.
    const int count = u16(zip, eocd + 10);
    qsizetype at = u32(zip, eocd + 16);
    ZipEntries entries;
    for (int i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || u32(zip, at) != 0x02014b50)
            return std::nullopt;
        const int method = u16(zip, at + 10);
        // Central directory fields: method at 10, compressed and uncompressed sizes at 20 and 24,
        // name, extra and comment lengths at 28 to 32, the local header's offset at 42, and the
        // name after the 46 fixed bytes.
        const quint32 packed = u32(zip, at + 20), size = u32(zip, at + 24);
        const int nameLen = u16(zip, at + 28), extraLen = u16(zip, at + 30),
                  commentLen = u16(zip, at + 32);
        const qsizetype local = u32(zip, at + 42);
        const QByteArray name = zip.mid(at + 46, nameLen);
        if (local + 30 > zip.size() || u32(zip, local) != 0x04034b50)
            return std::nullopt;
        // The local header's own name and extra lengths, at 26 and 28, can differ from the central
        // directory's, so the data's start is taken from them.
        const qsizetype dataAt = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
        if (dataAt + packed > zip.size())
            return std::nullopt;
        const QByteArray raw = zip.mid(dataAt, packed);
        if (method == 0) {
            entries.emplace_back(name, raw);
        } else if (method == 8) {
            auto data = inflateRaw(raw, size);
            if (!data)
                return std::nullopt;
            entries.emplace_back(name, *data);
        } else {
            return std::nullopt;
        }
        // The next central entry follows this one's name, extra field and comment.
        at += 46 + nameLen + extraLen + commentLen;
    }
    return entries;
}

// Writes every entry stored, uncompressed, in the given order: each local header followed by its
// data, then the central directory, then the end record.
QByteArray writeZip(const ZipEntries& entries) {
    QByteArray out, directory;
    for (const auto& [name, data] : entries) {
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        const quint32 offset = quint32(out.size());
        // Local header: stored, no data descriptor, no time stamp of interest.
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800); // names in UTF-8
        put16(out, 0);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc);
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out.append(name);
        out.append(data);

        // The central entry repeats the local header's fields and adds zero comment length, disk
        // and attributes, followed by the local header's offset.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, quint32(data.size()));
        put32(directory, quint32(data.size()));
        put16(directory, quint16(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory.append(name);
    }
    const quint32 directoryAt = quint32(out.size());
    out.append(directory);
    // End record: disk numbers 0, the entry count twice, the directory's size and start, and no
    // comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryAt);
    put16(out, 0);
    return out;
}

// Each cell style that a table cell names but content.xml does not define gets a definition with a
// thin black border and small padding. The names are sorted so the same content always gives the
// same bytes. With nothing missing, the input is returned unchanged.
QByteArray defineCellStyles(const QByteArray& contentXml) {
    QString xml = QString::fromUtf8(contentXml);
    static const QRegularExpression used(
        QStringLiteral("<table:table-cell table:style-name=\"([^\"]+)\""));
    QSet<QString> names;
    for (auto it = used.globalMatch(xml); it.hasNext();)
        names.insert(it.next().captured(1));
    QString styles;
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    for (const QString& name : sorted) {
        // Any style:name with this value counts as a definition, whatever its family.
        if (xml.contains(QStringLiteral("style:name=\"%1\"").arg(name)))
            continue;
        styles += QStringLiteral("<style:style style:name=\"%1\" style:family=\"table-cell\">"
                                 "<style:table-cell-properties fo:border=\"0.5pt solid #000000\" "
                                 "fo:padding=\"0.05cm\"/></style:style>")
                      .arg(name);
    }
    if (styles.isEmpty())
        return contentXml;
    addAutomaticStyles(xml, styles);
    return xml.toUtf8();
}

// When ReportRow is already defined, the content is returned as it is. The n-th "<table:table " in
// the text takes the n-th role, so the roles must come in document order, as odfPages collects
// them. Tables past the last role are left alone.
QByteArray markTableRows(const QByteArray& contentXml, const std::vector<TableRole>& tables) {
    QString xml = QString::fromUtf8(contentXml);
    const QString rowStyle = QStringLiteral("ReportRow");
    if (xml.contains(QStringLiteral("style:name=\"%1\"").arg(rowStyle)))
        return contentXml; // marked already
    const QString row = QStringLiteral("<table:table-row>");
    const QString rowEnd = QStringLiteral("</table:table-row>");
    const QString headerOpen = QStringLiteral("<table:table-header-rows>");
    const QString headerClose = QStringLiteral("</table:table-header-rows>");
    static const QRegularExpression styleName(QStringLiteral("table:style-name=\"([^\"]+)\""));
    std::vector<std::pair<QString, TableRole>> styles;
    qsizetype at = 0;
    for (const TableRole& table : tables) {
        const int header = table.headerRows;
        at = xml.indexOf(QStringLiteral("<table:table "), at);
        if (at < 0)
            break;
        const QString tag = xml.mid(at, xml.indexOf(u'>', at) - at);
        // Style names are gathered here and amended after all insertions, because amendStyle finds
        // a style by its name, not by a position.
        if (const auto match = styleName.match(tag); match.hasMatch())
            styles.emplace_back(match.captured(1), table);
        const qsizetype first = xml.indexOf(row, at);
        qsizetype last = first;
        // last steps past the header rows one at a time: with 2 header rows it stops just after
        // the second </table:table-row>.
        for (int r = 0; r < header && last >= 0; ++r) {
            last = xml.indexOf(rowEnd, last);
            if (last >= 0)
                last += rowEnd.size();
        }
        if (header > 0 && first >= 0 && last >= 0) {
            // The closing tag goes in first; it lies after first, so first stays valid for the
            // opening tag.
            xml.insert(last, headerClose);
            xml.insert(first, headerOpen);
        }
        // Moving one character on makes the next search find the following table rather than this
        // one.
        at += 1;
    }
    for (const auto& [name, table] : styles) {
        std::vector<std::pair<QString, QString>> properties;
        // may-break-between-rows false keeps the table's rows on one page, and keep-with-next ties
        // the table to what follows it.
        if (table.keepWhole)
            properties.emplace_back(QStringLiteral("style:may-break-between-rows"),
                                    QStringLiteral("false"));
        if (table.keepWithNext)
            properties.emplace_back(QStringLiteral("fo:keep-with-next"), QStringLiteral("always"));
        amendStyle(xml, name, QStringLiteral("table"), QStringLiteral("style:table-properties"),
                   properties);
    }
    if (!xml.contains(row))
        return xml.toUtf8();
    // Only row tags written without attributes are matched. Each one gains ReportRow, whose
    // keep-together stops a row being split across pages.
    xml.replace(row, QStringLiteral("<table:table-row table:style-name=\"%1\">").arg(rowStyle));
    addAutomaticStyles(xml,
                       QStringLiteral("<style:style style:name=\"%1\" style:family=\"table-row\">"
                                      "<style:table-row-properties fo:keep-together=\"always\"/>"
                                      "</style:style>")
                           .arg(rowStyle));
    return xml.toUtf8();
}

// Every keep-together of true anywhere in the content becomes always and also keeps that paragraph
// with the next one. The replacement works on bytes, without regard to which style holds it.
QByteArray keepHeadingsWithNext(const QByteArray& contentXml) {
    QByteArray xml = contentXml;
    return xml.replace("fo:keep-together=\"true\"",
                       "fo:keep-together=\"always\" fo:keep-with-next=\"always\"");
}

// A tab followed by a line break, with only whitespace between them, is dropped, and the break
// stays.
QByteArray joinLineBreaks(const QByteArray& contentXml) {
    static const QRegularExpression tabAndBreak(
        QStringLiteral("<text:tab/>\\s*<text:line-break/>"));
    QString xml = QString::fromUtf8(contentXml);
    xml.replace(tabAndBreak, QStringLiteral("<text:line-break/>"));
    return xml.toUtf8();
}

// Tables are taken in body order, the order in which markTableRows matches them. A block's style
// is recorded only when its role asks for something, and blocks that share a format share one
// entry.
OdfPages odfPages(const QTextDocument& document, const QString& header, const PageGeometry& page) {
    OdfPages pages{{}, {}, header, page};
    for (const BodyItem& item : bodyItems(document)) {
        if (item.table)
            pages.tables.push_back(tableRole(*item.table));
    }
    // The writer names a paragraph's style after the index of its block format.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const BlockRole role = blockRole(block.blockFormat());
        if (role.outlineLevel > 0 || role.turn != PageTurn::None || role.keepWithNext ||
            role.contentsEntry)
            pages.paragraphStyles[QStringLiteral("p%1").arg(block.blockFormatIndex())] = role;
    }
    return pages;
}

// For each recorded style, the definition is amended first and then its paragraphs are rewritten.
// A heading role turns each <text:p> of the style into <text:h>. A contents role wraps the first
// run of the style's paragraphs into a table of contents.
QByteArray applyParagraphRoles(const QByteArray& contentXml,
                               const std::map<QString, BlockRole>& styles) {
    QString xml = QString::fromUtf8(contentXml);
    for (const auto& [name, role] : styles) {
        std::vector<std::pair<QString, QString>> properties, attributes;
        // A page turn names a master page defined by pageStyles: Landscape for a landscape turn,
        // Standard for any other turn.
        if (role.turn != PageTurn::None) {
            attributes.emplace_back(QStringLiteral("style:master-page-name"),
                                    role.turn == PageTurn::Landscape ? kLandscapeMaster
                                                                     : kPortraitMaster);
        }
        if (role.keepWithNext)
            properties.emplace_back(QStringLiteral("fo:keep-with-next"), QStringLiteral("always"));
        amendStyle(xml, name, QStringLiteral("paragraph"),
                   QStringLiteral("style:paragraph-properties"), properties, attributes);

        const QString quoted = QRegularExpression::escape(name);
        if (role.outlineLevel > 0) {
            // The match is lazy and stops at the first </text:p>. A self-closing paragraph has no
            // capture and becomes an empty heading. With level 1, <text:p
            // text:style-name="p3">Results</text:p> becomes <text:h text:style-name="p3"
            // text:outline-level="1">Results</text:h>.
            const QRegularExpression paragraph(
                QStringLiteral("<text:p text:style-name=\"%1\"(?:/>|>(.*?)</text:p>)").arg(quoted),
                QRegularExpression::DotMatchesEverythingOption);
            xml.replace(paragraph,
                        QStringLiteral("<text:h text:style-name=\"%1\" text:outline-level=\"%2\">"
                                       "\\1</text:h>")
                            .arg(name)
                            .arg(role.outlineLevel));
        }
        if (role.contentsEntry) {
            // Matches one or more of the style's paragraphs in a row, with whitespace allowed
            // between them. Only the first such run in the content is taken.
            const QRegularExpression lines(
                QStringLiteral("(?:<text:p text:style-name=\"%1\"(?:/>|>.*?</text:p>)\\s*)+")
                    .arg(quoted),
                QRegularExpression::DotMatchesEverythingOption);
            const auto match = lines.match(xml);
            if (!match.hasMatch())
                continue;
            // The lines keep their text and are only renamed to the contents style. They become
            // the index body, so the index shows them until an application updates it.
            QString body = match.captured(0).trimmed();
            body.replace(QStringLiteral("text:style-name=\"%1\"").arg(name),
                         QStringLiteral("text:style-name=\"%1\"").arg(kContentsStyle));
            // Entries are gathered from outline level 1 only, with a right tab stop and dot leader
            // before each page number.
            const QString index =
                QStringLiteral(
                    "<text:table-of-content text:name=\"Содержание\">"
                    "<text:table-of-content-source text:outline-level=\"1\">"
                    "<text:table-of-content-entry-template text:outline-level=\"1\" "
                    "text:style-name=\"%1\"><text:index-entry-text/>"
                    "<text:index-entry-tab-stop style:type=\"right\" style:leader-char=\".\"/>"
                    "<text:index-entry-page-number/></text:table-of-content-entry-template>"
                    "</text:table-of-content-source><text:index-body>%2</text:index-body>"
                    "</text:table-of-content>")
                    .arg(kContentsStyle, body);
            xml.replace(match.capturedStart(), match.capturedLength(), index);
        }
    }
    return xml.toUtf8();
}

// Builds styles.xml from scratch, with all lengths in millimetres to one decimal. It writes
// centred Header and Footer styles, the contents style, portrait and landscape layouts on the
// given geometry, and one master page for each layout. Each master page has the header line, when
// one is set, and a footer holding the current page number.
QByteArray pageStyles(const OdfPages& pages) {
    const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    const QString style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
    const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    const QString fo =
        QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
    const auto mm = [](qreal v) { return QString::number(v, 'f', 1) + QStringLiteral("mm"); };
    const bool header = !pages.header.isEmpty();
    const PageGeometry& page = pages.page;
    // The header and the footer take half of their margin each: the text stays where the margin
    // says.
    const qreal half = page.marginMm / 2;

    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeNamespace(office, QStringLiteral("office"));
    x.writeNamespace(style, QStringLiteral("style"));
    x.writeNamespace(text, QStringLiteral("text"));
    x.writeNamespace(fo, QStringLiteral("fo"));
    x.writeStartElement(office, QStringLiteral("document-styles"));
    x.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));

    // Header and Footer pass no tab callback and so are centred; the contents style passes one
    // that writes its tab stops instead of an alignment.
    const auto paragraphStyle = [&](const QString& name, const QString& display,
                                    const QString& points, const std::function<void()>& tabs) {
        x.writeStartElement(style, QStringLiteral("style"));
        x.writeAttribute(style, QStringLiteral("name"), name);
        x.writeAttribute(style, QStringLiteral("display-name"), display);
        x.writeAttribute(style, QStringLiteral("family"), QStringLiteral("paragraph"));
        x.writeStartElement(style, QStringLiteral("paragraph-properties"));
        if (tabs)
            tabs();
        else
            x.writeAttribute(fo, QStringLiteral("text-align"), QStringLiteral("center"));
        x.writeEndElement();
        x.writeEmptyElement(style, QStringLiteral("text-properties"));
        x.writeAttribute(fo, QStringLiteral("font-family"), QStringLiteral("Times New Roman"));
        x.writeAttribute(fo, QStringLiteral("font-size"), points);
        x.writeEndElement();
    };
    x.writeStartElement(office, QStringLiteral("styles"));
    paragraphStyle(QStringLiteral("Header"), QStringLiteral("Header"), QStringLiteral("10pt"), {});
    paragraphStyle(QStringLiteral("Footer"), QStringLiteral("Footer"), QStringLiteral("10pt"), {});
    paragraphStyle(kContentsStyle, QStringLiteral("Contents 1"), QStringLiteral("12pt"), [&] {
        x.writeStartElement(style, QStringLiteral("tab-stops"));
        x.writeEmptyElement(style, QStringLiteral("tab-stop"));
        // The right tab stop sits at the portrait text width, so page numbers line up with the
        // right margin on upright pages.
        x.writeAttribute(style, QStringLiteral("position"), mm(page.textWidthMm(false)));
        x.writeAttribute(style, QStringLiteral("type"), QStringLiteral("right"));
        x.writeAttribute(style, QStringLiteral("leader-style"), QStringLiteral("dotted"));
        x.writeAttribute(style, QStringLiteral("leader-text"), QStringLiteral("."));
        x.writeEndElement();
    });
    x.writeEndElement(); // styles

    x.writeStartElement(office, QStringLiteral("automatic-styles"));
    // Both layouts are written whatever the document holds, so any master page named in
    // content.xml is defined.
    for (const bool landscape : {false, true}) {
        x.writeStartElement(style, QStringLiteral("page-layout"));
        x.writeAttribute(style, QStringLiteral("name"),
                         landscape ? QStringLiteral("LandscapePage")
                                   : QStringLiteral("PortraitPage"));
        x.writeEmptyElement(style, QStringLiteral("page-layout-properties"));
        x.writeAttribute(fo, QStringLiteral("page-width"), mm(page.pageWidthMm(landscape)));
        x.writeAttribute(fo, QStringLiteral("page-height"), mm(page.pageHeightMm(landscape)));
        x.writeAttribute(style, QStringLiteral("print-orientation"),
                         landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        // With a 20 mm margin, half is 10. The page margin is then 10 mm, and the header's minimum
        // height and its spacing are 5 mm each, so the body starts 20 mm from the edge. Without a
        // header the top margin is the full 20 mm. The footer takes the bottom margin the same
        // way.
        x.writeAttribute(fo, QStringLiteral("margin-top"), mm(header ? half : page.marginMm));
        x.writeAttribute(fo, QStringLiteral("margin-bottom"), mm(half));
        x.writeAttribute(fo, QStringLiteral("margin-left"), mm(page.marginMm));
        x.writeAttribute(fo, QStringLiteral("margin-right"), mm(page.marginMm));
        for (const bool top : {true, false}) {
            if (top && !header)
                continue;
            x.writeStartElement(style, top ? QStringLiteral("header-style")
                                           : QStringLiteral("footer-style"));
            x.writeEmptyElement(style, QStringLiteral("header-footer-properties"));
            x.writeAttribute(fo, QStringLiteral("min-height"), mm(half / 2));
            x.writeAttribute(fo,
                             top ? QStringLiteral("margin-bottom") : QStringLiteral("margin-top"),
                             mm(half / 2));
            x.writeEndElement();
        }
        x.writeEndElement(); // page-layout
    }
    x.writeEndElement(); // automatic-styles

    x.writeStartElement(office, QStringLiteral("master-styles"));
    for (const bool landscape : {false, true}) {
        x.writeStartElement(style, QStringLiteral("master-page"));
        x.writeAttribute(style, QStringLiteral("name"),
                         landscape ? kLandscapeMaster : kPortraitMaster);
        x.writeAttribute(style, QStringLiteral("page-layout-name"),
                         landscape ? QStringLiteral("LandscapePage")
                                   : QStringLiteral("PortraitPage"));
        if (header) {
            x.writeStartElement(style, QStringLiteral("header"));
            x.writeStartElement(text, QStringLiteral("p"));
            x.writeAttribute(text, QStringLiteral("style-name"), QStringLiteral("Header"));
            x.writeCharacters(pages.header);
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeStartElement(style, QStringLiteral("footer"));
        x.writeStartElement(text, QStringLiteral("p"));
        x.writeAttribute(text, QStringLiteral("style-name"), QStringLiteral("Footer"));
        x.writeStartElement(text, QStringLiteral("page-number"));
        x.writeAttribute(text, QStringLiteral("select-page"), QStringLiteral("current"));
        x.writeCharacters(QStringLiteral("1"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement(); // footer
        x.writeEndElement(); // master-page
    }
    x.writeEndDocument();
    return out;
}

// A package that cannot be read is returned as it came. content.xml goes through the rewrites from
// the innermost call outwards: cell styles, table rows, heading keeping, line breaks, and
// paragraph roles last.
QByteArray repairedPackage(const QByteArray& odt, const OdfPages& pages) {
    auto entries = readZip(odt);
    if (!entries)
        return odt;
    bool hasStyles = false;
    for (auto& [name, data] : *entries) {
        if (name == "content.xml") {
            data = applyParagraphRoles(joinLineBreaks(keepHeadingsWithNext(
                                           markTableRows(defineCellStyles(data), pages.tables))),
                                       pages.paragraphStyles);
        } else if (name == "styles.xml") {
            hasStyles = true;
        } else if (name == "META-INF/manifest.xml" && !data.contains("\"styles.xml\"")) {
            data.replace("</manifest:manifest>",
                         "<manifest:file-entry manifest:media-type=\"text/xml\" "
                         "manifest:full-path=\"styles.xml\"/></manifest:manifest>");
        }
    }
    // A styles.xml the package already has is kept untouched; a missing one is made and appended
    // after the other entries.
    if (!hasStyles)
        entries->emplace_back("styles.xml", pageStyles(pages));
    return writeZip(*entries);
}

} // namespace ses
