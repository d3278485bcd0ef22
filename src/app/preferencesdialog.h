#pragma once

#include "prefsfile.h"
#include "programfolder.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSlider;

namespace app {

// Form14: the printing settings. Loaded hidden at start-up with prefs.ini applied; "OK" saves them.
// The printing windows read its controls and the program-wide print offsets.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    static const QStringList &paperSizes();
    static const QStringList &fontSizes();
    // Print quality runs from 1 (draft) to 4 (high); its negative is the printer's resolution code.
    static constexpr int LowestQuality = 1;
    static constexpr int HighestQuality = 4;

    PreferencesDialog(ProgramFolder folder, QWidget *parent = nullptr);

    // Start-up: the items read from prefs.ini. A list index that is no number or out of range leaves
    // the list as it is; -1 leaves it without a selection.
    void applyItems(const PreferenceItems &items);
    // The Horiz and Vert texts as the program-wide offsets; a text that is no number changes nothing.
    void applyOffsets();

    Preferences preferences() const;
    int printQuality() const;
    QString fontName() const;
    QString fontSize() const;

    // "OK": hides the dialog, writes prefs.ini and takes the offsets.
    void save();

private:
    ProgramFolder m_folder;
    QComboBox *m_paperSize;
    QSlider *m_quality;
    QLineEdit *m_horizontal;
    QLineEdit *m_vertical;
    QComboBox *m_fontName;
    QComboBox *m_fontSize;
};

} // namespace app
