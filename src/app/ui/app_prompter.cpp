/*
 * Sends the save question through chooseExportPath() over the settings row once one is set, and
 * straight to the message-box dialog before that.
 */
#include "app/ui/app_prompter.h"

#include "app/settings.h"

namespace ses {

std::optional<QString> ApplicationPrompter::savePath(const QString& proposedPath) {
    const auto ask = [this](const QString& start) { return MessageBoxPrompter::savePath(start); };
    if (!m_param)
        return ask(proposedPath);
    return chooseExportPath(*m_param, proposedPath, ask);
}

} // namespace ses
