#pragma once
// The program's Prompter: the standard message boxes, and the save dialog of "Экспорт..." asked
// only when the program settings do not send every report into the reports folder unasked.

#include "widgets/message_prompter.h"

namespace ses {

class View;

class ApplicationPrompter : public MessageBoxPrompter {
public:
    using MessageBoxPrompter::MessageBoxPrompter;

    // The settings row (param); until it is given every report is asked for.
    void setSettings(View* param) { m_param = param; }

    // chooseExportPath() over the settings, with the save dialog as the question.
    std::optional<QString> savePath(const QString& proposedPath) override;

private:
    View* m_param = nullptr;
};

} // namespace ses
