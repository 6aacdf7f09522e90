/*
 * Puts questions and notices to the user through modal Qt dialogs parented to the widget given at
 * construction. Message boxes take the application name as their title. savePath() offers three
 * report types and keeps the file name's ending in step with the chosen type. It also adds the
 * chosen ending when the dialog left the name without a known one.
 */
#include "widgets/message_prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>
#include <iterator>
#include <utility>

namespace ses {

MessageBoxPrompter::MessageBoxPrompter(QWidget* parent) : m_parent(parent) {}

void MessageBoxPrompter::error(const QString& text) {
    QMessageBox::critical(m_parent, QApplication::applicationName(), text, QMessageBox::Ok);
}

void MessageBoxPrompter::information(const QString& text) {
    QMessageBox::information(m_parent, QApplication::applicationName(), text, QMessageBox::Ok);
}

// Only an explicit Yes gives true; No is the default button, so anything else gives false.
bool MessageBoxPrompter::question(const QString& text) {
    return QMessageBox::question(m_parent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// A cancelled dialog gives nullopt, while an accepted empty text gives an empty string, so callers
// can tell the two apart.
std::optional<QString> MessageBoxPrompter::textInput(const QString& caption, const QString& prompt,
                                                     const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> MessageBoxPrompter::savePath(const QString& proposedPath) {
    // The types offered, each with its name's ending.
    const std::pair<QString, QString> types[] = {
        {QStringLiteral("Текстовый документ ODF (*.odt)"), QStringLiteral("odt")},
        {QStringLiteral("Документ DOCX (*.docx)"), QStringLiteral("docx")},
        {QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("pdf")},
    };
    QStringList filters;
    for (const auto& [filter, suffix] : types)
        filters << filter;
    // The suffix is matched case-insensitively, so "report.PDF" gives the PDF type. An empty or
    // unknown suffix falls back to the first, ODF, type.
    const auto typeOf = [&types](const QString& suffix) {
        for (const auto& type : types) {
            if (type.second.compare(suffix, Qt::CaseInsensitive) == 0)
                return type;
        }
        return types[0];
    };
    QFileDialog dialog(m_parent, QStringLiteral("Сохранение отчета"), proposedPath,
                       filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const auto proposed = typeOf(QFileInfo(proposedPath).suffix());
    dialog.selectNameFilter(proposed.first);
    dialog.setDefaultSuffix(proposed.second);
    // Choosing another type changes the name's ending with it; a name typed without an ending
    // takes the one of the chosen type.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        // The filter string is compared exactly with the listed ones; an unmatched one leaves ODF.
        QString suffix = types[0].second;
        for (const auto& type : types) {
            if (type.first == filter)
                suffix = type.second;
        }
        dialog.setDefaultSuffix(suffix);
        // The name's ending is swapped only when it is one of the three known ones. For example,
        // "report.odt" becomes "report.pdf" when PDF is chosen, but "report 1.5" is left as it is.
        const QFileInfo name(QFileInfo(dialog.selectedFiles().value(0)).fileName());
        const QString old = name.suffix().toLower();
        if (std::any_of(std::begin(types), std::end(types),
                        [&old](const auto& type) { return type.second == old; }))
            dialog.selectFile(name.completeBaseName() + u'.' + suffix);
    });
    // A cancelled dialog or an empty selection gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString path = dialog.selectedFiles().constFirst();
    // The dialog takes a dot inside the name ("отчет 1.5 кВт") for an ending and adds none: the
    // chosen type's ending is added here, and a file of that name is replaced only when allowed.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "отчет 1.5 кВт" has suffix "5 кВт", which is not a known one, so ".pdf" or the chosen ending
    // is appended. The existence check is made here for that longer name, and answering No gives
    // nullopt.
    if (std::none_of(std::begin(types), std::end(types),
                     [&suffix](const auto& type) { return type.second == suffix; })) {
        path += u'.' + dialog.defaultSuffix();
        if (QFileInfo::exists(path) &&
            !question(QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его?")
                          .arg(QDir::toNativeSeparators(path)))) {
            return std::nullopt;
        }
    }
    return path;
}

} // namespace ses
