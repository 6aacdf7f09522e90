/*
 * Checks the raw argv bytes before the toolkit turns them into strings. argumentRefusal
 * round-trips each argument through the file-name codec and stops at the first one that does not
 * read back to its own bytes. It reports that argument by its number and by shownArgument's
 * rendering, which prints valid UTF-8 as text and every stray byte as \xNN.
 */
#include "lib/command_line.h"

#include <QFile>
#include <QStringDecoder>

namespace ses {

QString shownArgument(const QByteArray& bytes) {
    QString shown;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // The shortest run from i that is one whole character (UTF-8 takes at most 4 bytes); a
        // byte that begins none is shown by its code.
        qsizetype length = 0;
        for (qsizetype n = 1; n <= 4 && i + n <= bytes.size() && length == 0; ++n) {
            // A new stateless decoder is made for each attempt, so an incomplete sequence is
            // reported as an error instead of being held back for more input. ConvertInitialBom
            // keeps a BOM as U+FEFF; without it the BOM would decode to nothing and be shown as
            // bytes.
            QStringDecoder utf8(QStringConverter::Utf8,
                                QStringConverter::Flag::Stateless |
                                    QStringConverter::Flag::ConvertInitialBom);
            const QString c = utf8.decode(QByteArrayView(bytes).sliced(i, n));
            if (!utf8.hasError() && !c.isEmpty()) {
                shown += c;
                length = n;
            }
        }
        if (length == 0) {
            // A lone 0xC3 byte with no continuation, for example, is shown as "\xc3", and the scan
            // moves on by one byte.
            shown += QStringLiteral("\\x%1").arg(uint(quint8(bytes[i])), 2, 16, QLatin1Char('0'));
            length = 1;
        }
        i += length;
    }
    return shown;
}

QString argumentRefusal(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        // An argument that survives decodeName followed by encodeName byte for byte reaches the
        // program undistorted.
        if (QFile::encodeName(QFile::decodeName(raw)) == raw)
            continue;
        return QStringLiteral("Параметр %1 (\"%2\") не в кодировке имен файлов системы (UTF-8): "
                              "он не может быть прочитан без искажения. Укажите его в кодировке "
                              "UTF-8 (файл или каталог с таким именем переименуйте) и повторите.")
            .arg(i)
            .arg(shownArgument(raw));
    }
    return QString();
}

} // namespace ses
