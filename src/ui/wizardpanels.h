#pragma once

#include "controldesign.h"

#include <QPixmap>

#include <span>

class QListWidget;
class QWidget;

namespace ui {

// The wizards share one look. A wizard window names its parts:
//   picHeader    the header band: lblHeader (the step's header line), lblStep (its explanation), imgWizard(0)
//   picWizard(0) the welcome panel: imgWizard(1), lblTitle, lblWelcome (the text), lblPrompt, the source list
// and calls dressWizard once its controls are built.

// The picture of the header band and the welcome panel.
QPixmap wizardPicture();

// White header band and welcome panel, a bold header line and title, word-wrapped texts, the picture in
// every image whose name starts with imgWizard.
void dressWizard(QWidget *window);

// Shows a control that appears just before a message box opens (the finished SQL text) and lets it
// paint first: a box opened while the control's first paint is pending never gets the keyboard.
void showBeforeMessage(QWidget *control);

// Moves the selected entries of a list (or all of them), top to bottom, to the end of the other list,
// where they arrive unselected.
void moveListEntries(QListWidget *from, QListWidget *to, bool all);

// Builds a wizard's controls from its design table, its frames as plain panels rather than framed
// groups, then dresses it.
void buildWizardControls(QWidget *window, std::span<const ControlDesign> design);

} // namespace ui
