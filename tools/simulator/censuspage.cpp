#include "censuspage.h"

#include "geocodehtml.h"

namespace simulator
{

namespace
{

constexpr qsizetype fewerCells = 2;

QByteArray titleOf(CensusPage page)
{
    switch (page) {
    case CensusPage::Income:
        return "Income Data";
    case CensusPage::Housing:
        return "Housing Data";
    case CensusPage::Population:
        return "Population Data";
    case CensusPage::Summary:
        break;
    }
    return "Census Summary";
}

QByteArray figureTable(const QList<CensusFigure> &figures, CensusFault fault)
{
    if (fault == CensusFault::NoCells || figures.isEmpty())
        return "<P>No census figures are available for this tract.</P>\r\n";
    const qsizetype count =
        fault == CensusFault::FewerCells ? qMin(fewerCells, figures.size()) : figures.size();
    QByteArray table = "<TABLE BORDER=1 CELLPADDING=4>\r\n<TR><th align=left>Subject</th>"
                       "<th align=right>Number</th></TR>\r\n";
    for (qsizetype i = 0; i < count; ++i) {
        const bool closed = fault != CensusFault::UnclosedCell || i < count - 1;
        table += "<TR><td align=left>" + htmlText(figures[i].label) + "</td>" + figureCellOpening +
                 figures[i].value.toUtf8() + (closed ? "</td>" : "") + "</TR>\r\n";
    }
    return table + "</TABLE>\r\n";
}

} // namespace

QByteArray renderCensusPage(CensusPage page, const TractRequest &request, const QList<CensusFigure> &figures,
                            CensusFault fault, PageFault serverFault)
{
    if (serverFault == PageFault::Garbage)
        return garbage(titleOf(page) + request.state.toUtf8() + request.county.toUtf8() +
                       request.tract.toUtf8());

    QByteArray text = pageHead(titleOf(page));
    text += "<P>MSA " + htmlText(request.msa) + " &nbsp; State " + htmlText(request.state) +
            " &nbsp; County " + htmlText(request.county) + " &nbsp; Tract / BNA " + htmlText(request.tract) +
            "</P>\r\n";
    const bool huge = serverFault == PageFault::HugePage;
    if (huge) text += fillerLines();
    text += figureTable(figures, fault);
    if (huge) text += fillerParagraph();
    text += tractForm(request.msa, request.state, request.county, request.tract);
    return text + pageTail();
}

} // namespace simulator
