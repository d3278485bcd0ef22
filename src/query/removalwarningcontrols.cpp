#include "removalwarningcontrols.h"

#include <controldesign.h>
#include <twips.h>

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace query {

namespace {

using ui::ControlKind;

const ui::ControlDesign Design[] = {
    {"Label1", ControlKind::Label, nullptr, "Warning!", 120, 120, 5760, 600},
    {"Label2", ControlKind::Label, nullptr,
     "You cannot recover from this operation. Are you sure you want to permanately remove this table or query "
     "from database?",
     120, 780, 5760, 720},
    {"Label3", ControlKind::Label, nullptr, "", 120, 1560, 5760, 300},
    {"Command1", ControlKind::Button, nullptr, "Yes Remove Table / Query", 120, 2040, 2760, 405},
    {"Command2", ControlKind::Button, nullptr, "No Keep table / Query", 3120, 2040, 2760, 405},
};

constexpr int WindowWidth = 6000;
constexpr int WindowHeight = 2580;

} // namespace

RemovalWarningControls buildRemovalWarningControls(QWidget *window)
{
    ui::buildControls(window, Design);
    window->setFixedSize(ui::twipsSize(WindowWidth, WindowHeight));

    auto *warning = ui::control<QLabel>(window, "Label1");
    QFont large = warning->font();
    large.setPointSize(18);
    large.setBold(true);
    warning->setFont(large);
    warning->setAlignment(Qt::AlignCenter);
    auto *text = ui::control<QLabel>(window, "Label2");
    text->setWordWrap(true);
    auto *name = ui::control<QLabel>(window, "Label3");
    name->setAlignment(Qt::AlignCenter);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);

    return {name, ui::control<QPushButton>(window, "Command1"), ui::control<QPushButton>(window, "Command2")};
}

} // namespace query
