#pragma once

#include "directorydata.h"
#include "handler.h"

namespace simulator
{

// The directory's result pages: GET find_person_results.pl?fid=p&ac=AAA&p=PPPSS&page=N. The page
// value is percent-decoded and trimmed; page 0 is answered like page 1; a page past the last has no
// listing. Reserved area codes (reservedcodes.h) ask for a misbehaviour.
class DirectoryHandler : public Handler
{
public:
    static constexpr char path[] = "/find_person_results.pl";

    explicit DirectoryHandler(DirectoryShape shape = {});

    void setShape(const DirectoryShape &shape) { m_data = DirectoryData(shape); }
    const DirectoryData &data() const { return m_data; }

    std::optional<Misbehaviour> requestedMisbehaviour(const HttpRequest &request) const override;
    HttpResponse answer(const HttpRequest &request, PageFault fault) override;

private:
    DirectoryData m_data;
};

} // namespace simulator
