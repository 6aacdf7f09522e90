#pragma once
// A report document laid out on pages as its PDF prints them: each run of portrait or landscape
// pages is a copy of its own laid out on pages of its orientation, and page breaks are added where
// a heading or a note would stand apart from what it belongs to, a short table would be split or a
// long table's last rows would stand alone on a page. The page numbers of the reports' titles
// (for the contents) come from the same layout.

#include "document/page_roles.h"

#include <QString>

#include <memory>
#include <vector>

class QPdfWriter;
class QTextDocument;

namespace ses {

class PagedDocument {
public:
    // Laid out for the writer's resolution; the writer is not painted on.
    PagedDocument(const QTextDocument& document, QPdfWriter& pdf, const PageGeometry& page);
    ~PagedDocument();

    int pageCount() const;
    // The page number (from 1) of each paragraph of outline level 1, in order.
    std::vector<int> titlePages() const;
    // Every page on the writer, turned as its part is, `header` at the top of each page and the
    // page number at the bottom. False when the writer cannot be painted on.
    bool print(QPdfWriter& pdf, const QString& header) const;

private:
    struct Part {
        std::unique_ptr<QTextDocument> document;
        bool landscape = false;
        int firstPage = 0;
        int pages = 0;
    };

    void keepTogether(QTextDocument& part) const;

    PageGeometry m_page;
    qreal m_dotsPerMm = 0;
    qreal m_deviceScale = 1; // device pixels of a document pixel
    std::vector<Part> m_parts;
};

} // namespace ses
