#include "data/csv.h"

#include "lib/file_errors.h"
#include "lib/file_read.h"
#include "lib/file_write.h"
#include "lib/text_checks.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <QDir>
#include <QIODevice>
#include <functional>

namespace ses {

CsvReader::CsvReader(QIODevice& in, QChar separator, qint64 limit)
    : m_in(in), m_decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless), m_limit(limit),
      m_separator(separator) {}

bool CsvReader::fail(int line, const QString& text) {
    m_errorLine = line;
    m_errorText = text;
    m_error = QStringLiteral("Строка %1: %2").arg(line).arg(text);
    return false;
}

bool CsvReader::headerChecked(const QStringList& header, int line) {
    // A name given twice would leave one of its columns unread, whichever the reader took.
    qsizetype first = -1;
    const qsizetype again = repeatedName(header, &first);
    if (again < 0)
        return true;
    return fail(line, QStringLiteral("столбец \"%1\" указан в заголовке дважды (%2-й и %3-й "
                                     "столбцы).")
                          .arg(header[again])
                          .arg(first + 1)
                          .arg(again + 1));
}

bool CsvReader::next(QStringList& record, int& line) {
    if (!m_error.isEmpty())
        return false;
    record.clear();
    QString field;
    bool inQuotes = false, fieldQuoted = false, started = false;
    while (!m_in.atEnd()) {
        const QByteArray raw = m_in.readLine();
        ++m_line;
        m_read += raw.size();
        if (m_read > m_limit)
            return fail(m_line, QStringLiteral("файл больше наибольшего размера читаемого файла "
                                               "(%1 МБ).")
                                    .arg(m_limit / (1024 * 1024)));
        QString text = m_decoder(raw);
        if (m_decoder.hasError())
            return fail(m_line, QStringLiteral("текст не в кодировке UTF-8. Сохраните файл в "
                                               "кодировке UTF-8."));
        // A zero character is no text of a table: stored, it would cut the value short.
        if (text.contains(QChar(0)))
            return fail(m_line, QStringLiteral("в тексте символ с кодом 0 (файл не текстовый или "
                                               "поврежден)."));
        if (m_first) {
            m_first = false;
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
        }
        if (!started) {
            // Blank lines between records carry no row.
            if (text.trimmed().isEmpty())
                continue;
            started = true;
            line = m_line;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (inQuotes) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                        field += c;
                        ++i;
                    } else {
                        inQuotes = false;
                    }
                } else {
                    field += c;
                }
                continue;
            }
            if (c == QLatin1Char('"')) {
                if (!field.isEmpty() || fieldQuoted)
                    return fail(m_line, QStringLiteral("кавычка внутри поля без кавычек."));
                inQuotes = fieldQuoted = true;
            } else if (c == m_separator) {
                record << field;
                field.clear();
                fieldQuoted = false;
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // A line end outside quotes ends the record (CR LF is read as LF).
            } else {
                if (fieldQuoted)
                    return fail(m_line, QStringLiteral("текст после закрывающей кавычки."));
                field += c;
            }
        }
        if (!inQuotes) {
            record << field;
            if (m_header) {
                m_header = false;
                return headerChecked(record, line);
            }
            return true;
        }
    }
    if (inQuotes)
        return fail(line, QStringLiteral("кавычка не закрыта до конца файла."));
    return false;
}

namespace {

// Every record of the reader into a table; the field counts checked against the header's. A
// refusal of a line is told as where(line) + its text.
std::optional<CsvTable> readAll(CsvReader& reader, QString* error,
                                const std::function<QString(int)>& where, const QString& empty) {
    CsvTable t;
    QStringList record;
    int line = 0;
    const auto failed = [&](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    while (reader.next(record, line)) {
        if (t.header.isEmpty()) {
            t.header = record;
            t.headerLine = line;
            continue;
        }
        if (record.size() != t.header.size())
            return failed(where(line) + QStringLiteral("%1 полей, а в заголовке %2.")
                                            .arg(record.size())
                                            .arg(t.header.size()));
        t.rows.push_back(record);
        t.lineNumbers.push_back(line);
    }
    if (!reader.error().isEmpty())
        return failed(where(reader.errorLine()) + reader.errorText());
    if (t.header.isEmpty())
        return failed(empty);
    return t;
}

} // namespace

std::optional<CsvTable> parseCsv(const QString& input, QString* error) {
    QByteArray bytes = input.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    return readAll(
        reader, error, [](int line) { return QStringLiteral("Строка %1: ").arg(line); },
        QStringLiteral("Файл пуст: нет строки заголовка."));
}

CsvFile::CsvFile(const QString& path) : m_path(path), m_name(QFileInfo(path).fileName()) {}

CsvFile::~CsvFile() = default;

bool CsvFile::failed(int line, const QString& text) {
    m_error = QStringLiteral("Файл \"%1\", строка %2: ").arg(m_name).arg(line) + text;
    return false;
}

bool CsvFile::open() {
    m_error = fileRefusal(m_path);
    auto file = std::make_unique<QFile>(m_path);
    if (m_error.isEmpty() && !file->open(QIODevice::ReadOnly))
        m_error = openFailure(m_path);
    if (!m_error.isEmpty())
        return false;
    m_in = std::move(file);
    m_reader = std::make_unique<CsvReader>(*m_in, QLatin1Char(','), kMaxReadBytes);
    if (!m_reader->next(m_header, m_headerLine)) {
        if (!m_reader->error().isEmpty())
            return failed(m_reader->errorLine(), m_reader->errorText());
        m_error = QStringLiteral("Файл \"%1\" пуст: нет строки заголовка.").arg(m_name);
        return false;
    }
    return true;
}

bool CsvFile::next(QStringList& record, int& line) {
    if (!m_reader || !m_error.isEmpty())
        return false;
    if (!m_reader->next(record, line)) {
        if (!m_reader->error().isEmpty())
            return failed(m_reader->errorLine(), m_reader->errorText());
        return false;
    }
    if (record.size() != m_header.size())
        return failed(
            line,
            QStringLiteral("%1 полей, а в заголовке %2.").arg(record.size()).arg(m_header.size()));
    return true;
}

std::optional<CsvTable> readCsvFile(const QString& path, QString* error) {
    CsvFile file(path);
    const auto refused = [&] {
        if (error)
            *error = file.error();
        return std::nullopt;
    };
    if (!file.open())
        return refused();
    CsvTable t;
    t.header = file.header();
    t.headerLine = file.headerLine();
    QStringList record;
    int line = 0;
    while (file.next(record, line)) {
        t.rows.push_back(record);
        t.lineNumbers.push_back(line);
    }
    if (!file.error().isEmpty())
        return refused();
    return t;
}

QString csvField(const QString& value, QChar separator) {
    if (value.contains(separator) || value.contains(QLatin1Char('"')) ||
        value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        QString v = value;
        v.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + v + QLatin1Char('"');
    }
    return value;
}

QString csvLine(const QStringList& fields, QChar separator) {
    QStringList out;
    for (const QString& f : fields)
        out << csvField(f, separator);
    return out.join(separator);
}

bool writeSpreadsheetCsv(const QString& path, const std::vector<QStringList>& rows,
                         QString* error) {
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QStringList& row : rows)
        bytes += (csvLine(row, QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
    const QString problem = writeFileWhole(path, bytes);
    if (error)
        *error = problem;
    return problem.isEmpty();
}

} // namespace ses
