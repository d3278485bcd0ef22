/*
 * Checks the result-page query values and answers with a page rendered from DirectoryData's page
 * count and listings.
 */
#include "directoryhandler.h"

#include "reservedcodes.h"
#include "resultpage.h"

namespace simulator
{

namespace
{

// True only for exactly count characters, each an ASCII digit, so "12a" and "1234" fail for a
// count of 3.
bool isDigits(const QString &text, int count)
{
    if (text.size() != count) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

DirectoryHandler::DirectoryHandler(DirectoryShape shape) : m_data(shape) {}

std::optional<Misbehaviour> DirectoryHandler::requestedMisbehaviour(const HttpRequest &request) const
{
    return reservedMisbehaviour(request.query.value(QStringLiteral("ac")).trimmed());
}

HttpResponse DirectoryHandler::answer(const HttpRequest &request, PageFault fault)
{
    ResultPageRequest page;
    page.areaCode = request.query.value(QStringLiteral("ac")).trimmed();
    page.prefix5 = request.query.value(QStringLiteral("p")).trimmed();
    const QString pageText = request.query.value(QStringLiteral("page")).trimmed();
    bool pageOk = true;
    // A missing or blank page value means page 1 and leaves pageOk true; toInt sets it false for
    // text such as "2x".
    page.page = pageText.isEmpty() ? 1 : pageText.toInt(&pageOk);

    if (!isDigits(page.areaCode, 3))
        return HttpResponse::error(400, QStringLiteral("The area code (ac) must be three digits."));
    if (!isDigits(page.prefix5, 5))
        return HttpResponse::error(400, QStringLiteral("The number (p) must be five digits."));
    if (!pageOk || page.page < 0)
        return HttpResponse::error(400, QStringLiteral("The page must be a whole number, 0 or more."));

    // Page 0 passed the check above and becomes 1 here, so the page number handed to the renderer
    // agrees with the listings fetched.
    page.page = qMax(page.page, 1);
    page.pageCount = m_data.pageCount(page.areaCode, page.prefix5);
    HttpResponse response;
    response.body = renderResultPage(page, m_data.listings(page.areaCode, page.prefix5, page.page), fault);
    return response;
}

} // namespace simulator
