#include "dialogs.h"

#include "consoleline.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpacerItem>

#include <memory>

namespace ui {

namespace {

struct ButtonSet {
    Buttons buttons;
    QList<Answer> answers; // in the order shown; the first is the default unless told
};

const QList<ButtonSet> &buttonSets()
{
    static const QList<ButtonSet> sets = {
        {Buttons::OK, {Answer::OK}},
        {Buttons::OKCancel, {Answer::OK, Answer::Cancel}},
        {Buttons::YesNo, {Answer::Yes, Answer::No}},
        {Buttons::YesNoCancel, {Answer::Yes, Answer::No, Answer::Cancel}},
    };
    return sets;
}

QList<Answer> answersOf(Buttons buttons)
{
    for (const ButtonSet &set : buttonSets()) {
        if (set.buttons == buttons)
            return set.answers;
    }
    return {Answer::OK};
}

struct AnswerInfo {
    Answer answer;
    const char *text;
    QMessageBox::StandardButton button;
};

const QList<AnswerInfo> &answerInfo()
{
    static const QList<AnswerInfo> info = {
        {Answer::OK, "OK", QMessageBox::Ok},
        {Answer::Cancel, "Cancel", QMessageBox::Cancel},
        {Answer::Yes, "Yes", QMessageBox::Yes},
        {Answer::No, "No", QMessageBox::No},
    };
    return info;
}

const AnswerInfo &infoOf(Answer answer)
{
    for (const AnswerInfo &i : answerInfo()) {
        if (i.answer == answer)
            return i;
    }
    return answerInfo().first();
}

struct KindInfo {
    ShownDialog::Kind kind;
    const char *label;
};

QString kindLabel(ShownDialog::Kind kind)
{
    static const QList<KindInfo> labels = {
        {ShownDialog::Message, "message"},    {ShownDialog::Input, "input"},
        {ShownDialog::OpenFile, "open file"}, {ShownDialog::SaveFile, "save file"},
        {ShownDialog::Print, "print"},
    };
    for (const KindInfo &k : labels) {
        if (k.kind == kind)
            return QLatin1String(k.label);
    }
    return QStringLiteral("dialog");
}

QString showFileDialog(QWidget *parent, const QString &caption, const QString &filter, const FileOptions &options,
                       QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, caption, options.folder, filter);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.proposedName.isEmpty())
        dialog.selectFile(options.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Room beside the title for the title bar's icon and buttons.
constexpr int TitleBarControlsWidth = 150;

// A box wide enough for its whole title and text. A box without a title of its own shows the
// application's name, so it carries that name, and a narrow box would cut it short.
std::unique_ptr<QMessageBox> newMessageBox(QWidget *parent, const QString &text, const QList<Answer> &answers,
                                           Answer defaultAnswer)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QGuiApplication::applicationDisplayName());
    box->setText(text);
    QMessageBox::StandardButtons buttons;
    for (Answer a : answers)
        buttons |= infoOf(a).button;
    box->setStandardButtons(buttons);
    box->setDefaultButton(infoOf(defaultAnswer).button);

    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int titleWidth =
        QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + TitleBarControlsWidth;
    // The box sizes itself to its layout's minimum: a row of that width keeps the title whole.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        auto *titleRow = new QSpacerItem(titleWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        grid->addItem(titleRow, grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

Answer showMessageBox(QWidget *parent, const QString &text, const QList<Answer> &answers,
                      Answer defaultAnswer)
{
    const std::unique_ptr<QMessageBox> box = newMessageBox(parent, text, answers, defaultAnswer);
    const int chosen = box->exec();
    for (Answer a : answers) {
        if (infoOf(a).button == chosen)
            return a;
    }
    // Closed without a button: the way out the box offers.
    return answers.contains(Answer::Cancel) ? Answer::Cancel : answers.last();
}

// A notice shown while a run waits: modal to its window, but nothing waits for its OK.
void openNotice(QWidget *parent, const QString &text)
{
    QMessageBox *box = newMessageBox(parent, text, {Answer::OK}, Answer::OK).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

QString answerText(Answer answer)
{
    return QLatin1String(infoOf(answer).text);
}

std::optional<Answer> answerFromText(const QString &text)
{
    for (const AnswerInfo &i : answerInfo()) {
        if (text.compare(QLatin1String(i.text), Qt::CaseInsensitive) == 0)
            return i.answer;
    }
    return std::nullopt;
}

Dialogs &Dialogs::instance()
{
    static Dialogs dialogs;
    return dialogs;
}

void Dialogs::setScripted(bool scripted)
{
    m_scripted = scripted;
}

void Dialogs::notice(QWidget *parent, const QString &text)
{
    question(parent, text, Buttons::OK);
}

Answer Dialogs::question(QWidget *parent, const QString &text, Buttons buttons,
                         std::optional<Answer> defaultAnswer)
{
    const QList<Answer> answers = answersOf(buttons);
    const Answer preset =
        defaultAnswer && answers.contains(*defaultAnswer) ? *defaultAnswer : answers.first();
    if (!m_scripted) {
        // A run waiting below this handler would stand still until the OK; a notice asks for no choice.
        if (m_runWaits > 0 && buttons == Buttons::OK) {
            openNotice(parent, text);
            return Answer::OK;
        }
        return showMessageBox(parent, text, answers, preset);
    }
    // A queued answer the box does not offer is left for the question it was meant for.
    if (!m_answers.isEmpty() && answers.contains(m_answers.head())) {
        const Answer answer = m_answers.dequeue();
        record(ShownDialog::Message, text, answerText(answer));
        return answer;
    }
    if (answers.size() == 1) {
        record(ShownDialog::Message, text, answerText(preset));
        return preset;
    }
    // A question the script did not decide gets the answer that changes nothing, and fails the script.
    const Answer harmless = answers.contains(Answer::Cancel) ? Answer::Cancel : Answer::No;
    record(ShownDialog::Message, text, answerText(harmless));
    emit unansweredQuestion(text);
    return harmless;
}

bool Dialogs::confirm(QWidget *parent, const QString &text)
{
    return question(parent, text, Buttons::YesNo) == Answer::Yes;
}

QString Dialogs::input(QWidget *parent, const QString &prompt, const QString &title,
                       const QString &defaultText)
{
    if (!m_scripted) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
        return ok ? text : QString();
    }
    const QString text = m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
    record(ShownDialog::Input, prompt, text);
    return text;
}

QString Dialogs::openFile(QWidget *parent, const QString &caption, const QString &filter,
                          const QString &folder)
{
    FileOptions options;
    options.folder = folder;
    return openFile(parent, caption, filter, options);
}

QString Dialogs::saveFile(QWidget *parent, const QString &caption, const QString &filter,
                          const QString &folder)
{
    FileOptions options;
    options.folder = folder;
    return saveFile(parent, caption, filter, options);
}

QString Dialogs::openFile(QWidget *parent, const QString &caption, const QString &filter,
                          const FileOptions &options)
{
    if (!m_scripted)
        return showFileDialog(parent, caption, filter, options, QFileDialog::AcceptOpen);
    const QString path = m_files.isEmpty() ? QString() : m_files.dequeue();
    record(ShownDialog::OpenFile, caption, path);
    return path;
}

QString Dialogs::saveFile(QWidget *parent, const QString &caption, const QString &filter,
                          const FileOptions &options)
{
    if (!m_scripted)
        return showFileDialog(parent, caption, filter, options, QFileDialog::AcceptSave);
    const QString path = m_files.isEmpty() ? QString() : m_files.dequeue();
    record(ShownDialog::SaveFile, caption, path);
    return path;
}

QString Dialogs::password(QWidget *parent, const QString &prompt)
{
    if (!m_scripted) {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, QString(), prompt, QLineEdit::Password, QString(), &ok);
        return ok ? text : QString();
    }
    const QString text = m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
    record(ShownDialog::Input, prompt, text.isEmpty() ? QString() : QStringLiteral("***"));
    return text;
}

bool Dialogs::print(QWidget *parent, QPrinter *printer)
{
    if (!m_scripted) {
        QPrintDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    // A script names the PDF to print to with a queued file; without one the print is cancelled, so a
    // test never reaches a real printer.
    if (m_files.isEmpty()) {
        record(ShownDialog::Print, QStringLiteral("Print"), answerText(Answer::Cancel));
        return false;
    }
    const QString path = m_files.dequeue();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    record(ShownDialog::Print, QStringLiteral("Print"), path);
    return true;
}

void Dialogs::queueAnswer(Answer answer)
{
    m_answers.enqueue(answer);
}

void Dialogs::queueInput(const QString &text)
{
    m_inputs.enqueue(text);
}

void Dialogs::queueFile(const QString &path)
{
    m_files.enqueue(path);
}

void Dialogs::clearQueues()
{
    m_answers.clear();
    m_inputs.clear();
    m_files.clear();
}

QStringList Dialogs::scriptLeftovers() const
{
    QStringList left;
    for (const ShownDialog &dialog : m_shown) {
        if (dialog.kind == ShownDialog::Message && !dialog.expected)
            left << QStringLiteral("message \"%1\" was shown and not expected").arg(dialog.text);
    }
    for (const Answer answer : m_answers)
        left << QStringLiteral("answer %1 was never used").arg(answerText(answer));
    for (const QString &text : m_inputs)
        left << QStringLiteral("input \"%1\" was never used").arg(text);
    for (const QString &path : m_files)
        left << QStringLiteral("file \"%1\" was never used").arg(path);
    return left;
}

std::optional<ShownDialog> Dialogs::takeNextMessage()
{
    for (ShownDialog &dialog : m_shown) {
        if (dialog.kind == ShownDialog::Message && !dialog.expected) {
            dialog.expected = true;
            return dialog;
        }
    }
    return std::nullopt;
}

void Dialogs::record(ShownDialog::Kind kind, const QString &text, const QString &answer)
{
    ShownDialog dialog;
    dialog.kind = kind;
    dialog.text = text;
    dialog.answer = answer;
    m_shown << dialog;
    printLine(QStringLiteral("%1: %2 -> %3").arg(kindLabel(kind), text, answer));
    emit dialogShown(dialog);
}

} // namespace ui
