/*
 * Turns engine error numbers into their message texts and throws them as EngineError. The table of
 * texts is a function-local static built on first use. errorDescription looks a number up, fills
 * the text's '|' placeholder with the caller's argument, and falls back to the reserved-error text
 * for numbers the table lacks. raise combines that lookup with the throw, so each error it throws
 * carries the standard text for its number.
 */
#include "engineerror.h"

#include <QHash>

namespace db {

// Base classes are initialized before members whatever the order of the list, so the what() text,
// such as "Error 3021: No current record.", reads description before the member initializer moves
// it into m_description.
EngineError::EngineError(int number, QString description, QString source)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(std::move(description)), m_source(std::move(source))
{
}

namespace {

// '|' marks where the argument goes, as in the classic message texts.
const QHash<int, const char *> &descriptions()
{
    // Keys are the Err numbers; values are literals decoded as UTF-8 on each lookup. A C++
    // function-local static is initialized once, on the first call, even when threads reach that
    // call together. Each text holds at most one '|'.
    static const QHash<int, const char *> table = {
        {Err::InvalidProcedureCall, "Invalid procedure call or argument"},
        {Err::Overflow, "Overflow"},
        {Err::DivisionByZero, "Division by zero"},
        {Err::InvalidUseOfNull, "Invalid use of Null"},
        {Err::ReservedError, "Reserved error (|); there is no message for this error."},
        {Err::InvalidArgument, "Invalid argument."},
        {Err::TableExists, "Table '|' already exists."},
        {Err::ObjectNotFound, "The database engine could not find the object '|'. Make sure the object exists "
                              "and that you spell its name and the path name correctly."},
        {Err::ObjectExists, "Object '|' already exists."},
        {Err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
        {Err::NoCurrentRecord, "No current record."},
        {Err::DuplicateKey,
         "The changes you requested to the table were not successful because they would create duplicate "
         "values in the index, primary key, or relationship. Change the data in the field or fields that "
         "contain duplicate data, remove the index, or redefine the index to permit duplicate entries and "
         "try again."},
        {Err::FileNotFound, "Could not find file '|'."},
        {Err::ReadOnly, "Cannot update. Database or object is read-only."},
        {Err::AccountInvalid, "Not a valid account name or password."},
        {Err::BadPassword, "Not a valid password."},
        {Err::NoTransaction,
         "You tried to commit or rollback a transaction without first beginning a transaction."},
        {Err::ResourceExceeded, "System resource exceeded."},
        {Err::InvalidPath, "'|' is not a valid path. Make sure that the path name is spelled correctly."},
        {Err::FileInUse, "Could not use '|'; file already in use."},
        {Err::NotADatabase, "Cannot open database '|'. It may not be a database that your application "
                            "recognizes, or the file may be corrupt."},
        {Err::DiskIO, "The database engine cannot open or write to the file '|'. It is already opened "
                      "exclusively by another user, or you need permission to view and write its data."},
        {Err::IndexNullValue, "Index or primary key cannot contain a Null value."},
        {Err::OperationCanceled, "Operation canceled by user."},
        {Err::ParametersExpected, "Too few parameters. Expected |."},
        {Err::CannotExecuteSelect, "Cannot execute a select query."},
        {Err::NotUpdatableQuery, "Operation must use an updateable query."},
        {Err::SyntaxInExpression, "Syntax error in query expression '|'."},
        {Err::TableNotFound, "The database engine cannot find the input table or query '|'. Make sure it "
                             "exists and that its name is spelled correctly."},
        {Err::AmbiguousField, "The specified field '|' could refer to more than one table listed in the FROM clause "
                              "of your SQL statement."},
        {Err::UndefinedFunction, "Undefined function '|' in expression."},
        {Err::CircularReference, "Circular reference caused by '|'."},
        {Err::InvalidName, "'|' is not a valid name. Make sure that it does not include invalid characters or "
                           "punctuation and that it is not too long."},
        {Err::UnknownInsertField, "The INSERT INTO statement contains the following unknown field name: '|'. "
                                  "Make sure you have typed the name correctly, and try the operation again."},
        {Err::InvalidStatement,
         "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
        {Err::SyntaxInFrom, "Syntax error in FROM clause."},
        {Err::SelectPunctuation, "The SELECT statement includes a reserved word or an argument name that is "
                                 "misspelled or missing, or the punctuation is incorrect."},
        {Err::FieldTooSmall, "The field is too small to accept the amount of data you attempted to add. Try "
                             "inserting or pasting less data."},
        {Err::TooManyFields, "Too many fields defined."},
        {Err::FieldNotUpdatable, "Field cannot be updated."},
        {Err::RecordDeleted, "Record is deleted."},
        {Err::NoInstallableIsam, "Couldn't find installable ISAM."},
        {Err::FieldDefinedTwice, "Cannot define field more than once."},
        {Err::WriteConflict, "The database engine stopped the process because you and another user are attempting "
                             "to change the same data at the same time."},
        {Err::RelatedRecordsExist,
         "The record cannot be deleted or changed because table '|' includes related records."},
        {Err::RelatedRecordRequired,
         "You cannot add or change a record because a related record is required in table '|'."},
        {Err::DatabaseExists, "Database already exists."},
        {Err::TableLocked, "The database engine could not lock table '|' because it is already in use by "
                           "another person or process."},
        {Err::CurrentlyLocked, "Could not update; currently locked."},
        {Err::InvalidOperation, "Invalid operation."},
        {Err::NotSupported, "Operation is not supported for this type of object."},
        {Err::InvalidFieldType, "Invalid field data type."},
        {Err::NoFields, "No field defined--cannot append TableDef or Index."},
        {Err::ItemNotFound, "Item not found in this collection."},
        {Err::PropertyNotFound, "Property not found."},
        {Err::FieldInIndex, "Cannot delete a field that is part of an index or is needed by the system."},
        {Err::InRelationship, "Cannot delete or change this field or table. It is part of one or more relationships."},
        {Err::PrimaryKeyExists, "Primary key already exists."},
        {Err::IndexExists, "Index already exists."},
        {Err::RequiredNull, "The field '|' cannot contain a Null value because the Required property for this "
                            "field is set to True. Enter a value in this field."},
        {Err::ZeroLength, "Field '|' cannot be a zero-length string."},
        {Err::ExternalFormat, "External table isn't in the expected format: '|'."},
        {Err::ValidationRuleViolation, "One or more values are prohibited by the validation rule set for the field."},
        {Err::RecordsetNotUpdatable, "This Recordset is not updatable."},
        {Err::QueryValuesMismatch, "Number of query values and destination fields are not the same."},
        {Err::NoRelationFields, "Cannot append a relation with no fields defined."},
        {Err::NameInCollection, "Cannot append. An object with that name already exists in the collection."},
        {Err::TableDoesNotExist, "Table '|' does not exist."},
        {Err::InvalidFieldInIndex, "Invalid field definition '|' in definition of index or relationship."},
        {Err::ObjectInvalid, "Object invalid or no longer set."},
        {Err::ConversionError, "Data type conversion error."},
        {Err::TypeMismatch, "Data type mismatch in criteria expression."},
    };
    return table;
}

} // namespace

QString errorDescription(int number, const QString &arg)
{
    // One lookup serves both the miss test and the text, so the table is not searched twice for a
    // known number.
    const auto it = descriptions().constFind(number);
    // A number with no entry, for example 42, yields "Reserved error (42); there is no message for
    // this error.". The reserved text's bar takes the number, and arg is ignored.
    if (it == descriptions().constEnd())
        return QString::fromUtf8(descriptions().value(Err::ReservedError)).replace('|', QString::number(number));
    QString text = QString::fromUtf8(it.value());
    // Only the first '|' is replaced. A text without one comes back unchanged and the argument is
    // dropped, so raise(Err::Overflow, x) gives plain "Overflow". An empty arg leaves empty
    // quotes, as in "Table '' already exists.".
    const qsizetype bar = text.indexOf('|');
    if (bar >= 0)
        text.replace(bar, 1, arg);
    return text;
}

// Always throws, with EngineError's default source, so callers can use it as the whole body of a
// check, as the if-then-raise tests in FileState do.
void raise(int number, const QString &arg)
{
    throw EngineError(number, errorDescription(number, arg));
}

} // namespace db
