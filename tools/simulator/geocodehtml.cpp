/*
 * Builds shared pieces of the geocoding pages as UTF-8 bytes: the head and tail, escaped text and
 * seeded garbage. It also builds the tract form, whose hidden fields and link send the codes back
 * to GetAddInfo.htm and GetCensusInfo.htm.
 */
#include "geocodehtml.h"

#include "censusfigures.h"
#include "filler.h"
#include "seededrandom.h"

namespace simulator
{

namespace
{


QByteArray hidden(const char *name, const QString &value)
{
    return QByteArray("<INPUT TYPE=hidden NAME=") + name + " VALUE=\"" + htmlText(value) + "\">\r\n";
}

// Encodes as UTF-8, then percent-encodes, so a blank becomes %20 and "é" becomes %C3%A9, matching
// the handler's UTF-8 decoding.
QByteArray queryValue(const QString &value)
{
    return value.toUtf8().toPercentEncoding();
}

} // namespace

QByteArray htmlText(const QString &text)
{
    QByteArray escaped = text.toHtmlEscaped().toUtf8();
    // This runs after toHtmlEscaped so the ampersands added here are not escaped again; "a,b"
    // gives "a&#44;b".
    escaped.replace(',', "&#44;").replace('\r', "&#13;").replace('\n', "&#10;");
    return escaped;
}

QByteArray pageHead(const QByteArray &title)
{
    return "<HTML>\r\n<HEAD><TITLE>Census Geocoding Service - " + title +
           "</TITLE></HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n<H2>" + title + "</H2>\r\n";
}

QByteArray pageTail()
{
    return "<P><A HREF=\"GeocodeSearchmapping.htm\">New address search</A></P>\r\n</BODY>\r\n</HTML>\r\n";
}

QByteArray garbage(const QByteArray &seed)
{
    // The label keeps these bytes apart from other draws on the same seed, and the same address
    // always gives the same 64 KB.
    SeededRandom random({"geocode garbage", seed});
    return simulator::garbage(random);
}

QByteArray tractForm(const QString &msa, const QString &state, const QString &county, const QString &tract)
{
    QByteArray form = "<FORM ACTION=\"GetAddInfo.htm\" METHOD=GET>\r\n";
    form +=
        hidden("msa", msa) + hidden("state", state) + hidden("county", county) + hidden("tract_bna", tract);
    // One submit button per census page; each button's value is the as_cmd text that
    // pageForCommand matches.
    for (CensusPage page : {CensusPage::Income, CensusPage::Housing, CensusPage::Population})
        form += "<INPUT TYPE=submit NAME=as_cmd VALUE=\"" + htmlText(censusCommand(page)) + "\">\r\n";
    form += "</FORM>\r\n";
    form += "<P><A HREF=\"GetCensusInfo.htm?msa=" + queryValue(msa) + "&amp;state=" + queryValue(state) +
            "&amp;county=" + queryValue(county) + "&amp;tract_bna=" + queryValue(tract) +
            "\">Census summary of this tract</A></P>\r\n";
    return form;
}

} // namespace simulator
