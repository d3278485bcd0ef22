/*
 * Wraps an input dialog as a parameter provider, holding the parent in a QPointer so a destroyed
 * parent is passed as null.
 */
#include "parameterprompt.h"

#include "dialogs.h"

#include <QPointer>
#include <QWidget>

namespace ui {

db::ParameterProvider askParameters(QWidget *parent)
{
    return [window = QPointer<QWidget>(parent)](const db::ParameterRequest &request) -> std::optional<QString> {
        const QString answer = Dialogs::instance().input(window, request.name, QStringLiteral("Enter Parameter Value"));
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    };
}

} // namespace ui
