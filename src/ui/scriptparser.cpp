/*
 * Turns driver script text into steps. Line endings are unified, and each kept line is split into
 * words by splitStepLine; its first word becomes the lower-cased verb. Parsing stops at the first
 * line with an unclosed quote and returns the steps read so far together with the error.
 */
#include "scriptparser.h"

namespace ui {

bool splitStepLine(const QString &line, QStringList *words, QString *why)
{
    words->clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i];
                if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                } else if (c == '\\' && i + 1 < n && line[i + 1] == 'n') {
                    // A backslash before any other character is copied as an ordinary character.
                    word += QLatin1Char('\n'); // multi-line texts are compared with \n for each break
                    i += 2;
                } else if (c == '\\' && i + 1 < n && line[i + 1] == 't') {
                    word += QLatin1Char('\t'); // columns of a row, as the items property joins them
                    i += 2;
                } else if (c == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += c;
                    ++i;
                }
            }
            // An opening quote with no closing one fails the whole line; "abc gives "unclosed
            // quote".
            if (!closed) {
                *why = QStringLiteral("unclosed quote");
                return false;
            }
        } else {
            // An unquoted word ends at the next blank. A quote inside it is an ordinary character,
            // so a"b is one word.
            while (i < n && !line[i].isSpace())
                word += line[i++];
        }
        *words << word;
    }
    return true;
}

ParsedScript parseScript(const QString &text)
{
    ParsedScript script;
    QString normalized = text;
    // \r\n is replaced first, so it becomes one break, not two.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // The line is trimmed before the checks, so indented comments are skipped too, and
        // step.text holds the trimmed line.
        const QString line = lines[k].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        ScriptStep step;
        // The number counts every physical line, skipped ones included.
        step.line = int(k + 1);
        step.text = line;
        QStringList words;
        QString why;
        if (!splitStepLine(line, &words, &why)) {
            script.error = QStringLiteral("line %1: %2: %3").arg(step.line).arg(line, why);
            return script;
        }
        // words is never empty here: the trimmed line is not empty, so at least one word was read,
        // even if it is "".
        step.verb = words.takeFirst().toLower();
        step.args = words;
        script.steps << step;
    }
    return script;
}

} // namespace ui
