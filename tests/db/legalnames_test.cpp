// Names the fixed-record formats and worksheets can hold, unique and within their lengths.
#include <formats/legalnames.h>

#include <gtest/gtest.h>

namespace {

TEST(LegalNames, FieldNamesFitAndStayUnique)
{
    struct Case {
        QStringList names;
        int maxLength;
        QStringList expected;
    };
    const Case cases[] = {
        {{"ln", "fn", "index"}, 10, {"ln", "fn", "index"}},
        {{"Last Name", "e-mail", "ZIP+4", QString::fromUtf8("Straße")}, 10, {"Last_Name", "e_mail", "ZIP_4", "Stra_e"}},
        {{"telephone_number", "telephone_numbers"}, 10, {"telephone_", "telephone1"}},
        {{"address", "ADDRESS", "Address"}, 10, {"address", "ADDRESS1", "Address2"}},
        {{"a", "a", "a1"}, 10, {"a", "a1", "a11"}},
        {{"", "x"}, 10, {"Field1", "x"}},
        {{"a field name longer than the paradox limit"}, 25, {"a_field_name_longer_than_"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::formats::legalFieldNames(c.names, c.maxLength), c.expected) << c.names.join('|').toStdString();
}

TEST(LegalNames, ImportedColumnNames)
{
    struct Case {
        QStringList names;
        QStringList expected;
    };
    const Case cases[] = {
        {{"Last Name", "Zip.Code", "a!b`c[d]"}, {"Last Name", "Zip#Code", "a_b_c_d_"}},
        {{"", "  ", "x"}, {"F1", "F2", "x"}},
        {{"Name", "name", "NAME"}, {"Name", "name2", "NAME3"}},
        {{"Name", "Name", "Name2"}, {"Name", "Name3", "Name2"}},
        {{"  padded  "}, {"padded"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::formats::importColumnNames(c.names), c.expected) << c.names.join('|').toStdString();
}

TEST(LegalNames, SheetNames)
{
    EXPECT_EQ(db::formats::legalSheetName("phonebook Dupes"), "phonebook Dupes");
    EXPECT_EQ(db::formats::legalSheetName("a[b]:c*d?e/f\\g"), "a_b__c_d_e_f_g");
    EXPECT_EQ(db::formats::legalSheetName("phonebook without matching phonebook Dupes"), "phonebook without matching phon");
    EXPECT_EQ(db::formats::legalSheetName(""), "Sheet1");
}

} // namespace
