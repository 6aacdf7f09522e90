// The report's save dialog: every document type offered, the name's ending following the chosen
// type, a name typed without an ending given the chosen type's, the type proposed chosen as it
// opens.

#include "lib/qt_print.h"
#include "widgets/message_prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace ses {
namespace {

// Runs `act` on the save dialog once it shows, then accepts it; returns what savePath says.
std::optional<QString> answerSaveDialog(const QString& proposed,
                                        const std::function<void(QFileDialog&)>& act) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        act(*dialog);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as "Сохранить"
    });
    MessageBoxPrompter prompter(nullptr);
    std::optional<QString> chosen = prompter.savePath(proposed);
    EXPECT_TRUE(shown);
    return chosen;
}

TEST(ReportSaveDialog, OffersEveryTypeAndTheEndingFollowsIt) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString proposed = tmp.filePath(QStringLiteral("Спецификация 2024-03-05 14-07-09.odt"));
    const struct {
        int type;      // in the list of types
        QString typed; // the name typed after choosing it; empty: the proposed one kept
        QString saved;
    } cases[] = {
        {0, {}, QStringLiteral("Спецификация 2024-03-05 14-07-09.odt")},
        {1, {}, QStringLiteral("Спецификация 2024-03-05 14-07-09.docx")},
        {2, {}, QStringLiteral("Спецификация 2024-03-05 14-07-09.pdf")},
        {1, QStringLiteral("отчет"), QStringLiteral("отчет.docx")},
        // A dot inside the name is no ending: the PDF chosen stays a PDF.
        {2, QStringLiteral("отчет 1.5 кВт"), QStringLiteral("отчет 1.5 кВт.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved.toStdString());
        QStringList types;
        const auto chosen = answerSaveDialog(proposed, [&](QFileDialog& dialog) {
            auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(combo, nullptr);
            ASSERT_NE(name, nullptr);
            for (int i = 0; i < combo->count(); ++i)
                types << combo->itemText(i);
            // As the user picks the type from the list.
            combo->setCurrentIndex(c.type);
            emit combo->activated(c.type);
            emit combo->textActivated(combo->itemText(c.type));
            if (!c.typed.isEmpty())
                name->setText(c.typed);
        });
        EXPECT_EQ(types, QStringList({QStringLiteral("Текстовый документ ODF (*.odt)"),
                                      QStringLiteral("Документ DOCX (*.docx)"),
                                      QStringLiteral("Документ PDF (*.pdf)")}));
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, tmp.filePath(c.saved));
    }
    // A DOCX proposed keeps its type: a name typed without an ending becomes a DOCX.
    const auto typed =
        answerSaveDialog(tmp.filePath(QStringLiteral("Отчет.docx")), [](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("отчет"));
        });
    EXPECT_EQ(typed, std::optional<QString>(tmp.filePath(QStringLiteral("отчет.docx"))));
}

// The type the program proposes (the one chosen last) is the dialog's type when it opens:
// accepted unchanged, the report is saved as that type under the proposed name.
TEST(ReportSaveDialog, OpensInTheTypeProposed) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const struct {
        QString name;
        QString filter;
    } cases[] = {
        {QStringLiteral("Отчет.odt"), QStringLiteral("Текстовый документ ODF (*.odt)")},
        {QStringLiteral("Отчет.docx"), QStringLiteral("Документ DOCX (*.docx)")},
        {QStringLiteral("Отчет.pdf"), QStringLiteral("Документ PDF (*.pdf)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString filter, name;
        const auto chosen = answerSaveDialog(tmp.filePath(c.name), [&](QFileDialog& dialog) {
            filter = dialog.selectedNameFilter();
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            name = edit->text();
        });
        EXPECT_EQ(filter, c.filter);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(chosen, std::optional<QString>(tmp.filePath(c.name)));
    }
}

} // namespace
} // namespace ses
