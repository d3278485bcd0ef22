#pragma once

#include <QString>

// The grid's query before any box is ticked or any picker chosen.
inline const QString DefaultQuery = QStringLiteral(
    "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [First Name]"
    ", phonebook.[stnum]+' '+[stdir]+' '+[stnam]+' '+[ud]+' '+[un] AS Address"
    ", phonebook.c AS City, phonebook.s AS State"
    ", [zip]+'-'+[phonebook].[z4] AS [Zip Code]"
    ", '('+[ac]+') '+Left$([p],3)+'-'+Right$([p],4) AS Phone"
    ", USA.county FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip;");
