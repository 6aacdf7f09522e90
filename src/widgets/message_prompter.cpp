#include "widgets/message_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace ses {

MessageBoxPrompter::MessageBoxPrompter(QWidget* parent) : m_parent(parent) {}

void MessageBoxPrompter::error(const QString& text) {
    QMessageBox::critical(m_parent, QApplication::applicationName(), text, QMessageBox::Ok);
}

void MessageBoxPrompter::information(const QString& text) {
    QMessageBox::information(m_parent, QApplication::applicationName(), text, QMessageBox::Ok);
}

bool MessageBoxPrompter::question(const QString& text) {
    return QMessageBox::question(m_parent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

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
    const QString odf = QStringLiteral("Текстовый документ ODF (*.odt)");
    const QString pdf = QStringLiteral("Документ PDF (*.pdf)");
    QFileDialog dialog(m_parent, QStringLiteral("Сохранение отчета"), proposedPath,
                       odf + QStringLiteral(";;") + pdf);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const bool asPdf = QFileInfo(proposedPath).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0;
    dialog.selectNameFilter(asPdf ? pdf : odf);
    dialog.setDefaultSuffix(asPdf ? QStringLiteral("pdf") : QStringLiteral("odt"));
    // Choosing the other type changes the name's ending with it; a name typed without an ending
    // takes the one of the chosen type.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const QString suffix = filter == pdf ? QStringLiteral("pdf") : QStringLiteral("odt");
        dialog.setDefaultSuffix(suffix);
        const QFileInfo name(QFileInfo(dialog.selectedFiles().value(0)).fileName());
        const QString old = name.suffix().toLower();
        if (old == QLatin1String("odt") || old == QLatin1String("pdf"))
            dialog.selectFile(name.completeBaseName() + u'.' + suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace ses
