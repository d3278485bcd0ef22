#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The one error type of the data layer. Numbers follow the classic desktop engine so that
// messages carry the numbers users know; descriptions are filled from one table (engineerror.cpp).
class EngineError : public std::runtime_error
{
public:
    EngineError(int number, QString description, QString source = QStringLiteral("Prospectra.Engine"));

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }

private:
    int m_number;
    QString m_description;
    QString m_source;
};

namespace Err {
// The classic numbers this engine raises.
enum : int {
    // Raised by the dialect's functions, numbered as the classic expression service numbers them.
    InvalidProcedureCall = 5,
    Overflow = 6,
    DivisionByZero = 11,
    InvalidUseOfNull = 94,
    ReservedError = 3000,
    InvalidArgument = 3001,
    TableExists = 3010,
    ObjectNotFound = 3011,
    ObjectExists = 3012,
    UpdateWithoutEdit = 3020,
    NoCurrentRecord = 3021,
    DuplicateKey = 3022,
    FileNotFound = 3024,
    ReadOnly = 3027,
    AccountInvalid = 3029,
    BadPassword = 3031,
    NoTransaction = 3034,
    ResourceExceeded = 3035,
    InvalidPath = 3044,
    FileInUse = 3045,
    NotADatabase = 3049,
    DiskIO = 3051,
    IndexNullValue = 3058,
    OperationCanceled = 3059,
    ParametersExpected = 3061,
    CannotExecuteSelect = 3065,
    NotUpdatableQuery = 3073,
    SyntaxInExpression = 3075,
    TableNotFound = 3078,
    AmbiguousField = 3079,
    UndefinedFunction = 3085,
    CircularReference = 3103,
    InvalidName = 3125,
    UnknownInsertField = 3127,
    InvalidStatement = 3129,
    SyntaxInFrom = 3131,
    SelectPunctuation = 3141,
    FieldTooSmall = 3163,
    TooManyFields = 3190,
    FieldNotUpdatable = 3164,
    RecordDeleted = 3167,
    NoInstallableIsam = 3170,
    FieldDefinedTwice = 3191,
    WriteConflict = 3197,
    RelatedRecordsExist = 3200,
    RelatedRecordRequired = 3201,
    DatabaseExists = 3204,
    TableLocked = 3211,
    CurrentlyLocked = 3218,
    InvalidOperation = 3219,
    NotSupported = 3251,
    InvalidFieldType = 3259,
    NoFields = 3264,
    ItemNotFound = 3265,
    PropertyNotFound = 3270,
    FieldInIndex = 3280,
    InRelationship = 3303,
    PrimaryKeyExists = 3283,
    IndexExists = 3284,
    RequiredNull = 3314,
    ZeroLength = 3315,
    ExternalFormat = 3274,
    ValidationRuleViolation = 3317,
    RecordsetNotUpdatable = 3326,
    QueryValuesMismatch = 3346,
    NoRelationFields = 3366,
    NameInCollection = 3367,
    TableDoesNotExist = 3376,
    InvalidFieldInIndex = 3409,
    ObjectInvalid = 3420,
    ConversionError = 3421,
    TypeMismatch = 3464,
};
} // namespace Err

// The description of an error number with its placeholder '|' replaced by arg.
QString errorDescription(int number, const QString &arg = QString());

// Throws the engine error of that number with its standard description.
[[noreturn]] void raise(int number, const QString &arg = QString());

} // namespace db
