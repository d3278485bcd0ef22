#include "htmlnesting.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace db::formats {

namespace {

using Names = QSet<QByteArray>;

const Names &voidElements()
{
    static const Names names{"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
                             "image", "input", "keygen", "link", "meta", "param", "source", "track", "wbr"};
    return names;
}

// Elements whose content is text up to their end tag, never markup.
const Names &rawTextElements()
{
    static const Names names{"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"};
    return names;
}

const Names &closesParagraph()
{
    static const Names names{"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir",
                             "div", "dl", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3",
                             "h4", "h5", "h6", "header", "hgroup", "li", "main", "menu", "nav", "ol", "p", "pre",
                             "section", "summary", "table", "ul", "dd", "dt"};
    return names;
}

// For a start tag that ends an open element of its kind, with all it holds: the kinds it ends, and the
// kinds that shield an open one from it (a cell of a nested table does not end the outer cell).
struct Ender {
    Names ends;
    Names shields;
};

const Ender *enderOf(const QByteArray &name)
{
    static const Ender cell{{"td", "th"}, {"tr", "table"}};
    static const Ender row{{"tr"}, {"table"}};
    static const Ender section{{"tbody", "thead", "tfoot"}, {"table"}};
    static const Ender item{{"li"}, {"ul", "ol", "menu", "table"}};
    static const Ender term{{"dd", "dt"}, {"dl", "table"}};
    static const Ender option{{"option", "optgroup"}, {"select", "datalist"}};
    if (name == "td" || name == "th")
        return &cell;
    if (name == "tr")
        return &row;
    if (name == "tbody" || name == "thead" || name == "tfoot")
        return &section;
    if (name == "li")
        return &item;
    if (name == "dd" || name == "dt")
        return &term;
    if (name == "option" || name == "optgroup")
        return &option;
    return nullptr;
}

// Pops back to before the innermost open element the ender ends, unless a shield is nearer.
void endOpen(std::vector<QByteArray> &open, const Ender &ender)
{
    for (std::size_t i = open.size(); i-- > 0;) {
        if (ender.shields.contains(open[i]))
            return;
        if (ender.ends.contains(open[i])) {
            open.resize(i);
            return;
        }
    }
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the end tag of a raw text element starts, from 'from'; the page's end when it has none.
qsizetype endTagAt(const QByteArray &page, const QByteArray &name, qsizetype from)
{
    for (qsizetype at = page.indexOf("</", from); at >= 0; at = page.indexOf("</", at + 2)) {
        if (page.size() - at - 2 >= name.size() &&
            QByteArrayView(page).sliced(at + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return at;
    }
    return page.size();
}

} // namespace

int htmlNestingDepth(const QByteArray &page, int stopAfter)
{
    static const Ender paragraph{{"p"}, {"td", "th", "table", "button"}};
    std::vector<QByteArray> open;
    int deepest = 0;
    const qsizetype n = page.size();
    qsizetype at = 0;
    while (deepest <= stopAfter) {
        at = page.indexOf('<', at);
        if (at < 0 || at + 1 >= n)
            break;
        const QByteArrayView rest = QByteArrayView(page).sliced(at);
        if (rest.startsWith("<!--")) {
            const qsizetype end = page.indexOf("-->", at + 4);
            at = end < 0 ? n : end + 3;
            continue;
        }
        const bool closing = page[at + 1] == '/';
        const qsizetype nameAt = at + (closing ? 2 : 1);
        if (nameAt >= n || !isLetter(page[nameAt])) {
            ++at; // text, a doctype or a processing instruction: no level
            continue;
        }
        qsizetype nameEnd = nameAt;
        while (nameEnd < n && page[nameEnd] != '>' && page[nameEnd] != '/' && !QChar::isSpace(uchar(page[nameEnd])))
            ++nameEnd;
        const QByteArray name = QByteArrayView(page).sliced(nameAt, nameEnd - nameAt).toByteArray().toLower();
        // The tag ends at the first '>' outside quotes.
        qsizetype end = nameEnd;
        char quote = 0;
        for (; end < n; ++end) {
            const char c = page[end];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        at = end + 1;
        if (closing) {
            const auto match = std::find(open.rbegin(), open.rend(), name);
            if (match != open.rend())
                open.resize(std::size_t(open.rend() - match) - 1);
            continue;
        }
        if (rawTextElements().contains(name)) {
            at = endTagAt(page, name, at);
            continue;
        }
        // A "/>" ends nothing: HTML ignores it on its own elements.
        if (voidElements().contains(name))
            continue;
        if (closesParagraph().contains(name))
            endOpen(open, paragraph);
        if (const Ender *ender = enderOf(name))
            endOpen(open, *ender);
        open.push_back(name);
        deepest = std::max(deepest, int(open.size()));
    }
    return deepest;
}

} // namespace db::formats
