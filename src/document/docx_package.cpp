/*
 * Builds a Word (Office Open XML) package from a QTextDocument and returns it as zip bytes.
 * docxPackage runs DocumentXml over the document first, because what that pass finds decides which
 * optional parts exist: it reports the pictures it saved and whether it wrote a contents field.
 * The other writers then produce content types, relationships, core properties, styles, the
 * footer, an optional header and optional settings. Each of these takes the same Parts flags, so a
 * part is declared, referenced and stored together or not at all. Relationship ids are plain
 * literals shared between DocumentXml and documentRelationships, so the two must keep matching.
 */
#include "document/docx_package.h"

#include "document/odf_package.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <string_view>

namespace ses {

namespace {

// The namespaces of the WordprocessingML, relationship and DrawingML vocabularies; each writer
// declares only the ones it uses, under its own prefix.
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kR =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kWp =
    QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString kA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
// kPackageRels is the namespace of every .rels part; kRelTypes is a prefix to which short
// relationship type names are appended, e.g. "styles" becomes kRelTypes + "styles".
const QString kPackageRels =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kRelTypes =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// Document lengths are taken as pixels at 96 per inch, so one pixel is 1440 / 96 = 15 twips and
// 914400 / 96 = 9525 EMU.
constexpr qreal kPixelsPerInch = 96; // document pixels
constexpr qreal kTwipsPerPixel = 1440 / kPixelsPerInch;
constexpr qreal kEmuPerPixel = 914400 / kPixelsPerInch;
// 0.05 cm is 0.5 mm, which is 0.5 / 25.4 * 1440 ≈ 28.35 twips, rounded down to 28.
constexpr int kCellMarginTwips = 28; // 0,05 cm, as the ODF cells
// Border sz counts eighths of a point.
constexpr int kBorderEighths = 4;    // half a point

// Millimetres to inches, then to twips, rounded to the nearest one: 210 mm is 8.2677 inches,
// 11905.5 twips, written as 11906.
int twipsOfMm(qreal mm) {
    return qRound(mm / 25.4 * 1440);
}

QString num(qreal v) {
    return QString::number(qRound64(v));
}

// Characters XML 1.0 cannot carry are left out.
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0x20 ? (u != 0xFFFE && u != 0xFFFF) : (u == 0x9 || u == 0xA || u == 0xD))
            out.append(ch);
    }
    return out;
}

// The package's root relationships point at the main document part and the core properties, with
// ids rId1 and rId2 in array order.
QByteArray packageRelationships() {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeDefaultNamespace(kPackageRels);
    x.writeStartElement(kPackageRels, QStringLiteral("Relationships"));
    const std::pair<const char*, QString> rels[] = {
        {"officeDocument", QStringLiteral("word/document.xml")},
        {"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
         QStringLiteral("docProps/core.xml")},
    };
    int id = 0;
    for (const auto& [type, target] : rels) {
        x.writeStartElement(kPackageRels, QStringLiteral("Relationship"));
        x.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(++id));
        const QString t = QString::fromLatin1(type);
        // A type given as a full URI is kept as it is; a short name such as "officeDocument" gets
        // the common relationship-type prefix.
        x.writeAttribute(QStringLiteral("Type"), t.startsWith(u"http") ? t : kRelTypes + t);
        x.writeAttribute(QStringLiteral("Target"), target);
        x.writeEndElement();
    }
    x.writeEndDocument();
    return out;
}

// Writes the given title, filtered through xmlSafe, and a fixed creator string into the core
// properties part.
QByteArray coreProperties(const QString& title) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    const QString cp =
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    x.writeStartDocument();
    x.writeNamespace(cp, QStringLiteral("cp"));
    x.writeNamespace(dc, QStringLiteral("dc"));
    x.writeStartElement(cp, QStringLiteral("coreProperties"));
    x.writeTextElement(dc, QStringLiteral("title"), xmlSafe(title));
    x.writeTextElement(dc, QStringLiteral("creator"), QStringLiteral("Tovrel SES"));
    // writeEndDocument also closes the still-open coreProperties element.
    x.writeEndDocument();
    return out;
}

// The document's optional parts.
struct Parts {
    bool png = false;
    bool header = false;
    bool settings = false; // the contents' field is updated when the document opens
};

// A single updateFields switch, so the word processor refreshes fields on opening and the
// contents' page numbers match its own layout; written only when a contents field exists.
QByteArray settings() {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeNamespace(kW, QStringLiteral("w"));
    x.writeStartElement(kW, QStringLiteral("settings"));
    x.writeEmptyElement(kW, QStringLiteral("updateFields"));
    x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("true"));
    x.writeEndDocument();
    return out;
}

// Default entries map the rels, xml and (when pictures exist) png extensions to types; Override
// entries name each WordprocessingML part, with the header and settings parts listed only when
// they are stored.
QByteArray contentTypes(const Parts& has) {
    const QString ns =
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeDefaultNamespace(ns);
    x.writeStartElement(ns, QStringLiteral("Types"));
    auto byExtension = [&](const QString& extension, const QString& type) {
        x.writeStartElement(ns, QStringLiteral("Default"));
        x.writeAttribute(QStringLiteral("Extension"), extension);
        x.writeAttribute(QStringLiteral("ContentType"), type);
        x.writeEndElement();
    };
    byExtension(QStringLiteral("rels"),
                QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    byExtension(QStringLiteral("xml"), QStringLiteral("application/xml"));
    // Every picture is saved as PNG by pictureRelationship, so one extension entry covers all
    // media.
    if (has.png)
        byExtension(QStringLiteral("png"), QStringLiteral("image/png"));
    const QString wml = QStringLiteral("application/vnd.openxmlformats-officedocument."
                                       "wordprocessingml.");
    std::vector<std::pair<QString, QString>> parts = {
        {QStringLiteral("/word/document.xml"), wml + QStringLiteral("document.main+xml")},
        {QStringLiteral("/word/styles.xml"), wml + QStringLiteral("styles+xml")},
        {QStringLiteral("/word/footer1.xml"), wml + QStringLiteral("footer+xml")},
        {QStringLiteral("/docProps/core.xml"),
         QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml")},
    };
    if (has.header)
        parts.emplace_back(QStringLiteral("/word/header1.xml"), wml + QStringLiteral("header+xml"));
    if (has.settings)
        parts.emplace_back(QStringLiteral("/word/settings.xml"),
                           wml + QStringLiteral("settings+xml"));
    for (const auto& [part, type] : parts) {
        x.writeStartElement(ns, QStringLiteral("Override"));
        x.writeAttribute(QStringLiteral("PartName"), part);
        x.writeAttribute(QStringLiteral("ContentType"), type);
        x.writeEndElement();
    }
    x.writeEndDocument();
    return out;
}

// Times New Roman 12 pt, paragraphs without spacing; the title bold and centred, the heading
// bold italic and kept with what follows it, the contents' lines with their page numbers at the
// right margin.
QByteArray styles(const QString& fontFamily, int textWidthTwips) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeNamespace(kW, QStringLiteral("w"));
    x.writeStartElement(kW, QStringLiteral("styles"));
    // empty writes a bare on/off element; valued writes one with a w:val attribute.
    auto empty = [&](const QString& name) { x.writeEmptyElement(kW, name); };
    auto valued = [&](const QString& name, const QString& value) {
        x.writeEmptyElement(kW, name);
        x.writeAttribute(kW, QStringLiteral("val"), value);
    };
    // The family goes into all four script slots so that Latin, complex-script and East Asian text
    // all use it.
    auto fonts = [&] {
        x.writeEmptyElement(kW, QStringLiteral("rFonts"));
        for (const char* which : {"ascii", "hAnsi", "cs", "eastAsia"})
            x.writeAttribute(kW, QString::fromLatin1(which), fontFamily);
    };
    auto spacing = [&] {
        x.writeEmptyElement(kW, QStringLiteral("spacing"));
        x.writeAttribute(kW, QStringLiteral("before"), QStringLiteral("0"));
        x.writeAttribute(kW, QStringLiteral("after"), QStringLiteral("0"));
        x.writeAttribute(kW, QStringLiteral("line"), QStringLiteral("240"));
        x.writeAttribute(kW, QStringLiteral("lineRule"), QStringLiteral("auto"));
    };

    x.writeStartElement(kW, QStringLiteral("docDefaults"));
    x.writeStartElement(kW, QStringLiteral("rPrDefault"));
    x.writeStartElement(kW, QStringLiteral("rPr"));
    fonts();
    valued(QStringLiteral("sz"), QStringLiteral("24"));
    valued(QStringLiteral("szCs"), QStringLiteral("24"));
    x.writeEmptyElement(kW, QStringLiteral("lang"));
    x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("ru-RU"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeStartElement(kW, QStringLiteral("pPrDefault"));
    x.writeStartElement(kW, QStringLiteral("pPr"));
    spacing();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement(); // docDefaults

    // A report's title looks as the other titles do and opens the outline (the contents list
    // it); a heading is its second level.
    struct Style {
        const char* id;
        const char* name;
        bool bold, italic, centred;
        int outline; // 0: none
        bool contents;
    };
    const Style all[] = {
        {"Normal", "Normal", false, false, false, 0, false},
        {"Title", "Title", true, false, true, 0, false},
        {"Heading1", "heading 1", true, false, true, 1, false},
        {"Heading2", "heading 2", true, true, false, 2, false},
        {"TOC1", "toc 1", false, false, false, 0, true},
    };
    for (const Style& s : all) {
        // Normal is the default paragraph style and the base the others inherit; comparing through
        // string_view compares the text, not the pointers.
        const bool normal = s.id == std::string_view("Normal");
        x.writeStartElement(kW, QStringLiteral("style"));
        x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("paragraph"));
        if (normal)
            x.writeAttribute(kW, QStringLiteral("default"), QStringLiteral("1"));
        x.writeAttribute(kW, QStringLiteral("styleId"), QString::fromLatin1(s.id));
        valued(QStringLiteral("name"), QString::fromLatin1(s.name));
        if (!normal) {
            valued(QStringLiteral("basedOn"), QStringLiteral("Normal"));
            valued(QStringLiteral("next"), QStringLiteral("Normal"));
        }
        empty(QStringLiteral("qFormat"));
        x.writeStartElement(kW, QStringLiteral("pPr"));
        // Outline headings stay on the same page as the paragraph that follows and are never
        // split, so a heading never ends a page alone.
        if (s.outline > 0) {
            empty(QStringLiteral("keepNext"));
            empty(QStringLiteral("keepLines"));
        }
        // A right-aligned tab with dot leaders at the text width puts each contents line's page
        // number against the right margin.
        if (s.contents) {
            x.writeStartElement(kW, QStringLiteral("tabs"));
            x.writeEmptyElement(kW, QStringLiteral("tab"));
            x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("right"));
            x.writeAttribute(kW, QStringLiteral("leader"), QStringLiteral("dot"));
            x.writeAttribute(kW, QStringLiteral("pos"), QString::number(textWidthTwips));
            x.writeEndElement();
        }
        spacing();
        valued(QStringLiteral("jc"), s.centred ? QStringLiteral("center") : QStringLiteral("left"));
        // outlineLvl is zero-based: outline 1 is written as 0 and outline 2 as 1, so Heading1 is
        // the level that the TOC switch \o "1-1" collects.
        if (s.outline > 0)
            valued(QStringLiteral("outlineLvl"), QString::number(s.outline - 1));
        x.writeEndElement();
        x.writeStartElement(kW, QStringLiteral("rPr"));
        fonts();
        if (s.bold) {
            empty(QStringLiteral("b"));
            empty(QStringLiteral("bCs"));
        }
        if (s.italic) {
            empty(QStringLiteral("i"));
            empty(QStringLiteral("iCs"));
        }
        valued(QStringLiteral("color"), QStringLiteral("000000"));
        valued(QStringLiteral("sz"), QStringLiteral("24"));
        valued(QStringLiteral("szCs"), QStringLiteral("24"));
        x.writeEndElement();
        x.writeEndElement(); // style
    }
    x.writeEndDocument();
    return out;
}

// The page header's line (`header` not empty) or the footer's page number, centred.
QByteArray marginPart(const QString& fontFamily, const QString& header = {}) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeNamespace(kW, QStringLiteral("w"));
    x.writeStartElement(kW, header.isEmpty() ? QStringLiteral("ftr") : QStringLiteral("hdr"));
    x.writeStartElement(kW, QStringLiteral("p"));
    x.writeStartElement(kW, QStringLiteral("pPr"));
    x.writeEmptyElement(kW, QStringLiteral("jc"));
    x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("center"));
    x.writeEndElement();
    // Wraps the content in a w:r whose run properties set the family and the 10 pt size.
    auto run = [&](const std::function<void()>& content) {
        x.writeStartElement(kW, QStringLiteral("r"));
        x.writeStartElement(kW, QStringLiteral("rPr"));
        x.writeEmptyElement(kW, QStringLiteral("rFonts"));
        x.writeAttribute(kW, QStringLiteral("ascii"), fontFamily);
        x.writeAttribute(kW, QStringLiteral("hAnsi"), fontFamily);
        x.writeEmptyElement(kW, QStringLiteral("sz"));
        x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("20"));
        x.writeEndElement();
        content();
        x.writeEndElement();
    };
    auto fieldChar = [&](const char* type) {
        run([&] {
            x.writeEmptyElement(kW, QStringLiteral("fldChar"));
            x.writeAttribute(kW, QStringLiteral("fldCharType"), QString::fromLatin1(type));
        });
    };
    // The header holds plain text only and returns here, before any field is written.
    if (!header.isEmpty()) {
        run([&] { x.writeTextElement(kW, QStringLiteral("t"), xmlSafe(header)); });
        x.writeEndDocument();
        return out;
    }
    // A complex PAGE field: begin, the instruction, separate, a cached result "1", end; the word
    // processor shows the real page number in place of the cached one.
    fieldChar("begin");
    run([&] {
        x.writeStartElement(kW, QStringLiteral("instrText"));
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        x.writeCharacters(QStringLiteral(" PAGE "));
        x.writeEndElement();
    });
    fieldChar("separate");
    run([&] { x.writeTextElement(kW, QStringLiteral("t"), QStringLiteral("1")); });
    fieldChar("end");
    x.writeEndDocument();
    return out;
}

// Single-use writer: construct it, call write() once, then media(), hasContents() and fontFamily()
// report what was written. It keeps references to the document and the table layouts, so both must
// outlive it; XML goes through m_x into m_out.
class DocumentXml {
public:
    DocumentXml(const QTextDocument& document, const std::vector<DocxTableLayout>& tables,
                const PageGeometry& page, bool hasHeader)
        : m_document(document), m_tables(tables), m_page(page), m_hasHeader(hasHeader),
          m_x(&m_out) {
        // The document's default family; styles use it, and runs in this family need no rFonts of
        // their own.
        m_fontFamily = document.defaultFont().family();
    }

    // All five namespaces are declared on the root so that nested drawings reuse the prefixes;
    // writeEndDocument closes body and document.
    QByteArray write() {
        m_x.writeStartDocument();
        m_x.writeNamespace(kW, QStringLiteral("w"));
        m_x.writeNamespace(kR, QStringLiteral("r"));
        m_x.writeNamespace(kWp, QStringLiteral("wp"));
        m_x.writeNamespace(kA, QStringLiteral("a"));
        m_x.writeNamespace(kPic, QStringLiteral("pic"));
        m_x.writeStartElement(kW, QStringLiteral("document"));
        m_x.writeStartElement(kW, QStringLiteral("body"));
        writeBody();
        m_x.writeEndDocument();
        return m_out;
    }

    // True once a contents field has been begun, which makes docxPackage add the settings part.
    bool hasContents() const { return m_hasContents; }

    // The pictures written, by their file name under word/media.
    const std::vector<std::pair<QString, QByteArray>>& media() const { return m_media; }
    QString fontFamily() const { return m_fontFamily; }

private:
    // Where a paragraph stands, beyond what its block says.
    struct Place {
        bool inTable = false;
        bool keepNext = false;   // a table row kept with the next one
        bool newSection = false; // the first of a section: the section breaks the page
        // 0 when the paragraph does not end a section.
        int section = 0;         // the last of a section: 1 portrait, 2 landscape
    };

    // A null value writes no val attribute, so the element means "on"; an empty but non-null
    // string would still write val="".
    void element(const QString& name, const QString& value = {}) {
        m_x.writeEmptyElement(kW, name);
        if (!value.isNull())
            m_x.writeAttribute(kW, QStringLiteral("val"), value);
    }

    void start(const QString& name) { m_x.writeStartElement(kW, name); }
    void end() { m_x.writeEndElement(); }

    void emptyParagraph() {
        start(QStringLiteral("p"));
        end();
    }

    // The blocks and tables of a cell or an inner frame in order; one that is empty or ends with
    // a table gets an empty paragraph (a word processor wants a paragraph to close a cell).
    void writeFrame(QTextFrame::iterator it, const Place& place) {
        bool endsWithTable = true;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                // qobject_cast tells a nested table from a plain inner frame.
                if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                    writeTable(*table);
                    endsWithTable = true;
                } else {
                    writeFrame(child->begin(), place);
                    endsWithTable = false;
                }
            } else if (it.currentBlock().isValid()) {
                writeParagraph(it.currentBlock(), place);
                endsWithTable = false;
            }
        }
        if (endsWithTable)
            emptyParagraph();
    }

    // The root frame's blocks and tables, each run of portrait or landscape pages a section: the
    // last paragraph of a run carries its section's properties (an empty one after a table), the
    // body's own properties are the last run's.
    void writeBody() {
        const std::vector<BodyItem> items = bodyItems(m_document);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const BodyItem& item = items[i];
            const bool endsSection =
                i + 1 < items.size() && items[i + 1].landscape != item.landscape;
            Place place;
            place.newSection = i > 0 && items[i - 1].landscape != item.landscape;
            if (endsSection)
                place.section = item.landscape ? 2 : 1;
            if (item.table) {
                writeTable(*item.table);
                // A closing paragraph also follows a table that is the last item, so the body
                // never ends on a table; in that case it carries no section of its own.
                if (endsSection || i + 1 == items.size()) {
                    Place closing;
                    closing.section = place.section;
                    writeParagraph(QTextBlock(), closing);
                }
            } else {
                writeParagraph(item.block, place);
            }
        }
        // An empty document falls back to a portrait section.
        writeSection(!items.empty() && items.back().landscape);
    }

    // Family: the first of the format's families, else the single-family property that older code
    // sets. Bold and italic are always written, as val="0" when off, so a run does not take bold
    // from a Title or Heading style it sits in. Size: the format's points or the document default,
    // in half-points, so 10.5 pt becomes "21".
    void writeRunProperties(const QTextCharFormat& format) {
        start(QStringLiteral("rPr"));
        QString family = format.fontFamilies().toStringList().value(0);
        if (family.isEmpty())
            family = format.property(QTextFormat::OldFontFamily).toString();
        if (!family.isEmpty() && family != m_fontFamily) {
            m_x.writeEmptyElement(kW, QStringLiteral("rFonts"));
            for (const char* which : {"ascii", "hAnsi", "cs", "eastAsia"})
                m_x.writeAttribute(kW, QString::fromLatin1(which), family);
        }
        const QString off = QStringLiteral("0");
        // Weights from DemiBold (600) up count as bold.
        const bool bold = format.fontWeight() >= QFont::DemiBold;
        element(QStringLiteral("b"), bold ? QString() : off);
        element(QStringLiteral("bCs"), bold ? QString() : off);
        element(QStringLiteral("i"), format.fontItalic() ? QString() : off);
        element(QStringLiteral("iCs"), format.fontItalic() ? QString() : off);
        if (format.fontUnderline())
            element(QStringLiteral("u"), QStringLiteral("single"));
        const qreal points = format.fontPointSize() > 0 ? format.fontPointSize()
                                                        : m_document.defaultFont().pointSizeF();
        if (points > 0) {
            element(QStringLiteral("sz"), num(points * 2));
            element(QStringLiteral("szCs"), num(points * 2));
        }
        end();
    }

    // One w:r per fragment. Tabs and line breaks become their own tab and br elements, with the
    // text between them in w:t using xml:space preserve, so edge spaces survive. Example: "a\tb"
    // gives t "a", tab, t "b". QChar::LineSeparator is the break Qt stores for a soft line break.
    void writeText(const QString& text, const QTextCharFormat& format) {
        start(QStringLiteral("r"));
        writeRunProperties(format);
        QString chunk;
        auto flush = [&] {
            if (chunk.isEmpty())
                return;
            start(QStringLiteral("t"));
            m_x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            m_x.writeCharacters(xmlSafe(chunk));
            end();
            chunk.clear();
        };
        for (const QChar ch : text) {
            if (ch == u'\t') {
                flush();
                element(QStringLiteral("tab"));
            } else if (ch == QChar::LineSeparator || ch == u'\n') {
                flush();
                element(QStringLiteral("br"));
            } else {
                chunk.append(ch);
            }
        }
        flush();
        end();
    }

    // Tries the resource as a QImage, then as a QPixmap, then decodes its bytes; the result is a
    // null image when none of these works.
    QImage resourceImage(const QString& name) const {
        const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(name));
        if (resource.canConvert<QImage>())
            return resource.value<QImage>();
        if (resource.canConvert<QPixmap>())
            return resource.value<QPixmap>().toImage();
        return QImage::fromData(resource.toByteArray());
    }

    // The relationship id of the picture under `name`, its PNG added to the media once.
    QString pictureRelationship(const QString& name, const QImage& image) {
        auto found = m_pictureIds.find(name);
        if (found != m_pictureIds.end())
            return found->second;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_media.emplace_back(QStringLiteral("image%1.png").arg(m_media.size() + 1), png);
        const QString id = QStringLiteral("rIdImage%1").arg(m_media.size());
        m_pictureIds.emplace(name, id);
        return id;
    }

    // The size comes from the format or else from the image's pixels, times 9525 EMU, so 200 px is
    // 1905000 EMU. m_drawings gives each drawing a new id, even when a repeated picture shares its
    // relationship. Unloadable images are skipped without writing anything.
    void writePicture(const QTextImageFormat& format) {
        const QImage image = resourceImage(format.name());
        if (image.isNull())
            return;
        const qreal width = format.width() > 0 ? format.width() : image.width();
        const qreal height = format.height() > 0 ? format.height() : image.height();
        const QString cx = num(width * kEmuPerPixel), cy = num(height * kEmuPerPixel);
        const QString rel = pictureRelationship(format.name(), image);
        const QString id = QString::number(++m_drawings);
        // The display name is numbered like the drawing id.
        const QString name = QStringLiteral("Рисунок %1").arg(id);

        // An inline drawing in its own run; extent and the xfrm ext carry the same size.
        start(QStringLiteral("r"));
        start(QStringLiteral("drawing"));
        m_x.writeStartElement(kWp, QStringLiteral("inline"));
        for (const char* d : {"distT", "distB", "distL", "distR"})
            m_x.writeAttribute(QString::fromLatin1(d), QStringLiteral("0"));
        m_x.writeEmptyElement(kWp, QStringLiteral("extent"));
        m_x.writeAttribute(QStringLiteral("cx"), cx);
        m_x.writeAttribute(QStringLiteral("cy"), cy);
        m_x.writeEmptyElement(kWp, QStringLiteral("docPr"));
        m_x.writeAttribute(QStringLiteral("id"), id);
        m_x.writeAttribute(QStringLiteral("name"), name);
        m_x.writeStartElement(kWp, QStringLiteral("cNvGraphicFramePr"));
        m_x.writeEmptyElement(kA, QStringLiteral("graphicFrameLocks"));
        m_x.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
        m_x.writeEndElement();
        m_x.writeStartElement(kA, QStringLiteral("graphic"));
        m_x.writeStartElement(kA, QStringLiteral("graphicData"));
        m_x.writeAttribute(QStringLiteral("uri"), kPic);
        m_x.writeStartElement(kPic, QStringLiteral("pic"));
        m_x.writeStartElement(kPic, QStringLiteral("nvPicPr"));
        m_x.writeEmptyElement(kPic, QStringLiteral("cNvPr"));
        m_x.writeAttribute(QStringLiteral("id"), id);
        m_x.writeAttribute(QStringLiteral("name"), name);
        m_x.writeEmptyElement(kPic, QStringLiteral("cNvPicPr"));
        m_x.writeEndElement();
        m_x.writeStartElement(kPic, QStringLiteral("blipFill"));
        m_x.writeEmptyElement(kA, QStringLiteral("blip"));
        m_x.writeAttribute(kR, QStringLiteral("embed"), rel);
        m_x.writeStartElement(kA, QStringLiteral("stretch"));
        m_x.writeEmptyElement(kA, QStringLiteral("fillRect"));
        m_x.writeEndElement();
        m_x.writeEndElement(); // blipFill
        m_x.writeStartElement(kPic, QStringLiteral("spPr"));
        m_x.writeStartElement(kA, QStringLiteral("xfrm"));
        m_x.writeEmptyElement(kA, QStringLiteral("off"));
        m_x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        m_x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        m_x.writeEmptyElement(kA, QStringLiteral("ext"));
        m_x.writeAttribute(QStringLiteral("cx"), cx);
        m_x.writeAttribute(QStringLiteral("cy"), cy);
        m_x.writeEndElement(); // xfrm
        m_x.writeStartElement(kA, QStringLiteral("prstGeom"));
        m_x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        m_x.writeEmptyElement(kA, QStringLiteral("avLst"));
        m_x.writeEndElement();
        m_x.writeEndElement(); // spPr
        m_x.writeEndElement(); // pic
        m_x.writeEndElement(); // graphicData
        m_x.writeEndElement(); // graphic
        m_x.writeEndElement(); // inline
        end();                 // drawing
        end();                 // r
    }

    // The begin (or end) of the contents' field: the TOC of the outline's first level, its lines
    // filled in.
    void contentsField(bool begin) {
        const auto fieldChar = [this](const char* type) {
            start(QStringLiteral("r"));
            m_x.writeEmptyElement(kW, QStringLiteral("fldChar"));
            m_x.writeAttribute(kW, QStringLiteral("fldCharType"), QString::fromLatin1(type));
            end();
        };
        if (!begin) {
            fieldChar("end");
            return;
        }
        m_hasContents = true;
        fieldChar("begin");
        start(QStringLiteral("r"));
        start(QStringLiteral("instrText"));
        m_x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        m_x.writeCharacters(QStringLiteral(" TOC \\o \"1-1\" \\h "));
        end();
        end();
        fieldChar("separate");
    }

    // An invalid block: an empty paragraph.
    void writeParagraph(const QTextBlock& block, const Place& place) {
        const QTextBlockFormat format = block.blockFormat();
        const QTextCharFormat chars = block.charFormat();
        const bool bold = chars.fontWeight() >= QFont::DemiBold;
        // Only the horizontal part of the alignment is kept.
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        const BlockRole role = place.inTable ? BlockRole() : blockRole(format);
        // Consecutive contents lines share one field, which opens in the first of them and closes
        // in the last. With three in a row, the begin goes into the first paragraph and the end
        // into the third.
        const auto isEntry = [](const QTextBlock& b) {
            return b.isValid() && blockRole(b.blockFormat()).contentsEntry;
        };

        start(QStringLiteral("p"));
        start(QStringLiteral("pPr"));
        if (role.outlineLevel > 0)
            element(QStringLiteral("pStyle"), QStringLiteral("Heading%1").arg(role.outlineLevel));
        else if (role.contentsEntry)
            element(QStringLiteral("pStyle"), QStringLiteral("TOC1"));
        else if (!place.inTable && bold && align == Qt::AlignHCenter)
            element(QStringLiteral("pStyle"), QStringLiteral("Title"));
        if (role.keepWithNext || place.keepNext)
            element(QStringLiteral("keepNext"));
        if (format.nonBreakableLines())
            element(QStringLiteral("keepLines"));
        // A paragraph that opens a section already starts on a new page through the section break,
        // so a second break here would leave an empty page.
        if ((format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && !place.newSection)
            element(QStringLiteral("pageBreakBefore"));
        // Block margins in pixels become twips, with negatives clamped to 0: a 10 px top margin is
        // 150 twips.
        m_x.writeEmptyElement(kW, QStringLiteral("spacing"));
        m_x.writeAttribute(kW, QStringLiteral("before"),
                           num(std::max<qreal>(0, format.topMargin()) * kTwipsPerPixel));
        m_x.writeAttribute(kW, QStringLiteral("after"),
                           num(std::max<qreal>(0, format.bottomMargin()) * kTwipsPerPixel));
        QString jc = QStringLiteral("left");
        if (align == Qt::AlignHCenter || align == Qt::AlignCenter)
            jc = QStringLiteral("center");
        else if (align == Qt::AlignRight)
            jc = QStringLiteral("right");
        else if (align == Qt::AlignJustify)
            jc = QStringLiteral("both");
        element(QStringLiteral("jc"), jc);
        // The paragraph mark's own size: an empty line is as tall as the text around it.
        writeRunProperties(chars);
        // A section's properties sit in the pPr of its last paragraph; 2 means landscape.
        if (place.section > 0)
            writeSection(place.section == 2);
        end(); // pPr
        if (role.contentsEntry && !isEntry(block.previous()))
            contentsField(true);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat fragmentFormat = fragment.charFormat();
            if (fragmentFormat.isImageFormat()) {
                // Each object replacement character in an image fragment is one picture, so a
                // fragment can hold several copies of the same picture in a row.
                for (const QChar ch : fragment.text()) {
                    if (ch == QChar::ObjectReplacementCharacter)
                        writePicture(fragmentFormat.toImageFormat());
                }
            } else {
                writeText(fragment.text(), fragmentFormat);
            }
        }
        if (role.contentsEntry && !isEntry(block.next()))
            contentsField(false);
        end(); // p
    }

    // Widths come from a layout whose table pointer matches and whose column count fits, converted
    // from points (x20) to twips. Otherwise the portrait text width is shared equally: 170 mm is
    // 9638 twips, or 3212.67 per column for 3 columns, rounded when written. std::max guards a
    // table with no columns.
    std::vector<qreal> columnTwips(const QTextTable& table) const {
        const int columns = table.columns();
        std::vector<qreal> widths;
        for (const DocxTableLayout& layout : m_tables) {
            if (layout.table != &table)
                continue;
            if (static_cast<int>(layout.columnPoints.size()) == columns) {
                for (qreal points : layout.columnPoints)
                    widths.push_back(points * 20);
            }
        }
        if (widths.empty()) {
            const qreal text = twipsOfMm(m_page.textWidthMm(false));
            widths.assign(columns, text / std::max(1, columns));
        }
        return widths;
    }

    // Single black lines of half a point on the outer and inner edges.
    void writeBorders(const QString& element) {
        start(element);
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            m_x.writeEmptyElement(kW, QString::fromLatin1(side));
            m_x.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("single"));
            m_x.writeAttribute(kW, QStringLiteral("sz"), QString::number(kBorderEighths));
            m_x.writeAttribute(kW, QStringLiteral("space"), QStringLiteral("0"));
            m_x.writeAttribute(kW, QStringLiteral("color"), QStringLiteral("000000"));
        }
        end();
    }

    void writeTable(const QTextTable& table) {
        const std::vector<qreal> widths = columnTwips(table);
        const TableRole role = tableRole(table);
        const int rows = table.rows();
        // A short table keeps every row with the next, a long one its last rows; the last row
        // keeps with the note that follows.
        const int keptFrom = role.keepWhole ? 0 : rows - kTailRows;
        // The table width is the sum of its grid columns, written in twips (dxa).
        const qreal total = std::accumulate(widths.begin(), widths.end(), qreal(0));

        start(QStringLiteral("tbl"));
        start(QStringLiteral("tblPr"));
        m_x.writeEmptyElement(kW, QStringLiteral("tblW"));
        m_x.writeAttribute(kW, QStringLiteral("w"), num(total));
        m_x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("dxa"));
        element(QStringLiteral("jc"), QStringLiteral("left"));
        writeBorders(QStringLiteral("tblBorders"));
        m_x.writeEmptyElement(kW, QStringLiteral("tblLayout"));
        // A fixed layout makes the word processor use the grid widths instead of fitting them to
        // the content.
        m_x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("fixed"));
        start(QStringLiteral("tblCellMar"));
        for (const char* side : {"top", "left", "bottom", "right"}) {
            m_x.writeEmptyElement(kW, QString::fromLatin1(side));
            m_x.writeAttribute(kW, QStringLiteral("w"), QString::number(kCellMarginTwips));
            m_x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("dxa"));
        }
        end();
        end(); // tblPr
        start(QStringLiteral("tblGrid"));
        for (qreal w : widths) {
            m_x.writeEmptyElement(kW, QStringLiteral("gridCol"));
            m_x.writeAttribute(kW, QStringLiteral("w"), num(w));
        }
        end();

        for (int r = 0; r < rows; ++r) {
            Place place;
            place.inTable = true;
            // keepNext reaches every paragraph of the row's cells through Place.
            place.keepNext = r >= keptFrom && (r + 1 < rows || role.keepWithNext);
            start(QStringLiteral("tr"));
            start(QStringLiteral("trPr"));
            // A row never breaks across pages, and the first headerRows rows repeat at the top of
            // each page.
            element(QStringLiteral("cantSplit"));
            if (r < role.headerRows)
                element(QStringLiteral("tblHeader"));
            end();
            // c advances by the span, so grid positions covered by a horizontally merged cell get
            // no cell of their own. The width adds up the grid columns under the span, clipped to
            // the grid.
            for (int c = 0; c < table.columns();) {
                const QTextTableCell cell = table.cellAt(r, c);
                const int span = std::max(1, cell.columnSpan());
                qreal width = 0;
                for (int k = c; k < std::min<int>(c + span, int(widths.size())); ++k)
                    width += widths[k];
                start(QStringLiteral("tc"));
                start(QStringLiteral("tcPr"));
                m_x.writeEmptyElement(kW, QStringLiteral("tcW"));
                m_x.writeAttribute(kW, QStringLiteral("w"), num(width));
                m_x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("dxa"));
                if (span > 1)
                    element(QStringLiteral("gridSpan"), QString::number(span));
                // For a position under a vertical merge, cellAt returns the spanning cell whose
                // row lies above. That position gets vMerge with no value (continue) and an empty
                // paragraph; the merge's first row gets restart.
                const bool covered = cell.row() != r;
                if (cell.rowSpan() > 1)
                    element(QStringLiteral("vMerge"),
                            covered ? QString() : QStringLiteral("restart"));
                end(); // tcPr
                if (covered)
                    emptyParagraph();
                else
                    writeFrame(cell.begin(), place);
                end(); // tc
                c += span;
            }
            end(); // tr
        }
        end(); // tbl
    }

    // The header reference is written only when a header part exists, and the footer always. Page
    // size comes from PageGeometry for the orientation, and the same margin is used on all four
    // sides.
    void writeSection(bool landscape) {
        start(QStringLiteral("sectPr"));
        const auto reference = [this](const char* part, const QString& id) {
            m_x.writeEmptyElement(kW, QString::fromLatin1(part));
            m_x.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("default"));
            m_x.writeAttribute(kR, QStringLiteral("id"), id);
        };
        if (m_hasHeader)
            reference("headerReference", QStringLiteral("rIdHeader1"));
        reference("footerReference", QStringLiteral("rIdFooter1"));
        m_x.writeEmptyElement(kW, QStringLiteral("pgSz"));
        m_x.writeAttribute(kW, QStringLiteral("w"),
                           QString::number(twipsOfMm(m_page.pageWidthMm(landscape))));
        m_x.writeAttribute(kW, QStringLiteral("h"),
                           QString::number(twipsOfMm(m_page.pageHeightMm(landscape))));
        if (landscape)
            m_x.writeAttribute(kW, QStringLiteral("orient"), QStringLiteral("landscape"));
        const QString margin = QString::number(twipsOfMm(m_page.marginMm));
        m_x.writeEmptyElement(kW, QStringLiteral("pgMar"));
        for (const char* side : {"top", "right", "bottom", "left"})
            m_x.writeAttribute(kW, QString::fromLatin1(side), margin);
        // The footer sits in the bottom margin, half of it below the page number.
        m_x.writeAttribute(kW, QStringLiteral("header"),
                           QString::number(twipsOfMm(m_page.marginMm / 2)));
        m_x.writeAttribute(kW, QStringLiteral("footer"),
                           QString::number(twipsOfMm(m_page.marginMm / 2)));
        m_x.writeAttribute(kW, QStringLiteral("gutter"), QStringLiteral("0"));
        end();
    }

    const QTextDocument& m_document;
    const std::vector<DocxTableLayout>& m_tables;
    PageGeometry m_page;
    bool m_hasHeader = false;
    bool m_hasContents = false;
    QByteArray m_out;
    // m_out is declared before m_x, so it already exists when the constructor hands its address to
    // m_x.
    QXmlStreamWriter m_x;
    QString m_fontFamily;
    std::vector<std::pair<QString, QByteArray>> m_media;
    // Resource name to relationship id, so each picture is stored once.
    std::map<QString, QString> m_pictureIds; // resource name -> relationship id
    // The last drawing id given; each picture takes the next one.
    int m_drawings = 0;
};

// The ids written here must equal the literals used in writeSection and pictureRelationship.
// Header and settings relationships appear only when those parts are stored.
QByteArray documentRelationships(const std::vector<std::pair<QString, QByteArray>>& media,
                                 const Parts& has) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument();
    x.writeDefaultNamespace(kPackageRels);
    x.writeStartElement(kPackageRels, QStringLiteral("Relationships"));
    auto rel = [&](const QString& id, const QString& type, const QString& target) {
        x.writeStartElement(kPackageRels, QStringLiteral("Relationship"));
        x.writeAttribute(QStringLiteral("Id"), id);
        x.writeAttribute(QStringLiteral("Type"), kRelTypes + type);
        x.writeAttribute(QStringLiteral("Target"), target);
        x.writeEndElement();
    };
    rel(QStringLiteral("rIdStyles"), QStringLiteral("styles"), QStringLiteral("styles.xml"));
    rel(QStringLiteral("rIdFooter1"), QStringLiteral("footer"), QStringLiteral("footer1.xml"));
    if (has.header)
        rel(QStringLiteral("rIdHeader1"), QStringLiteral("header"), QStringLiteral("header1.xml"));
    if (has.settings)
        rel(QStringLiteral("rIdSettings"), QStringLiteral("settings"),
            QStringLiteral("settings.xml"));
    // i + 1 gives the same numbering as pictureRelationship gave when it appended the entry.
    for (std::size_t i = 0; i < media.size(); ++i) {
        rel(QStringLiteral("rIdImage%1").arg(i + 1), QStringLiteral("image"),
            QStringLiteral("media/") + media[i].first);
    }
    x.writeEndDocument();
    return out;
}

} // namespace

// The body is written first, since the picture and contents flags that choose the other parts come
// from it. The header flag is given to DocumentXml too, so its sections reference a header only
// when header1.xml is stored. The styles' contents tab uses the portrait text width.
QByteArray docxPackage(const QTextDocument& document, const std::vector<DocxTableLayout>& tables,
                       const DocxText& text, const PageGeometry& page) {
    DocumentXml body(document, tables, page, !text.pageHeader.isEmpty());
    const QByteArray documentXml = body.write();
    const Parts has{!body.media().empty(), !text.pageHeader.isEmpty(), body.hasContents()};
    ZipEntries entries;
    entries.emplace_back("[Content_Types].xml", contentTypes(has));
    entries.emplace_back("_rels/.rels", packageRelationships());
    entries.emplace_back("docProps/core.xml", coreProperties(text.title));
    entries.emplace_back("word/document.xml", documentXml);
    entries.emplace_back("word/styles.xml",
                         styles(body.fontFamily(), twipsOfMm(page.textWidthMm(false))));
    entries.emplace_back("word/footer1.xml", marginPart(body.fontFamily()));
    if (has.header)
        entries.emplace_back("word/header1.xml", marginPart(body.fontFamily(), text.pageHeader));
    if (has.settings)
        entries.emplace_back("word/settings.xml", settings());
    entries.emplace_back("word/_rels/document.xml.rels", documentRelationships(body.media(), has));
    // Stored under word/media/, matching the "media/" targets, which are relative to the word
    // folder.
    for (const auto& [name, png] : body.media())
        entries.emplace_back(QByteArray("word/media/") + name.toUtf8(), png);
    return writeZip(entries);
}

} // namespace ses
