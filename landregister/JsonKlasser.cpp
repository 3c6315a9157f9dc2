/*
 * Turns the text of one JSON object into an item with its municipality and property parts, and
 * writes it back as compact JSON. Text is parsed by objektAv, and fromJson then picks out the
 * members with helpers that accept a missing or null one but throw EJsonKlasse on the wrong kind.
 * ItemClass also copies itself through toJson and fromJson, so a field must be handled in both to
 * survive a copy.
 */
#include "JsonKlasser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

QJsonObject objektAv(const QString &json)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &err);
    // An array is valid JSON but is refused here too, and so is empty text, which is a parse
    // error.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw EJsonKlasse("not a JSON object");
    return doc.object();
}

QString tekst(const QJsonObject &o, const char *navn)
{
    const QJsonValue v = o.value(QLatin1String(navn));
    if (v.isUndefined() || v.isNull())
        return QString();
    if (v.isString())
        return v.toString();
    // A number is taken as text with up to 15 significant digits: 1234 gives "1234" and 0.5 gives
    // "0.5".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    throw EJsonKlasse(std::string("member ") + navn + " is no text");
}

double tall(const QJsonObject &o, const char *navn)
{
    const QJsonValue v = o.value(QLatin1String(navn));
    if (v.isUndefined() || v.isNull())
        return 0;
    if (v.isDouble())
        return v.toDouble();
    // A number may also arrive as text: " 150 " is trimmed and read as 150. Empty or unreadable
    // text leaves ok false and reaches the throw.
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    throw EJsonKlasse(std::string("member ") + navn + " is no number");
}

// Stricter than tekst and tall: the string "true" or the number 1 throws.
bool sannhet(const QJsonObject &o, const char *navn)
{
    const QJsonValue v = o.value(QLatin1String(navn));
    if (v.isUndefined() || v.isNull())
        return false;
    if (v.isBool())
        return v.toBool();
    throw EJsonKlasse(std::string("member ") + navn + " is no Boolean");
}

// The member as an object; an empty one when it is missing or null.
QJsonObject underobjekt(const QJsonObject &o, const char *navn)
{
    const QJsonValue v = o.value(QLatin1String(navn));
    if (v.isUndefined() || v.isNull())
        return QJsonObject();
    if (!v.isObject())
        throw EJsonKlasse(std::string("member ") + navn + " is no object");
    return v.toObject();
}

QString somTekst(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

QJsonObject MunicipalityClass::toJson() const
{
    return QJsonObject{{QStringLiteral("name"), FName}, {QStringLiteral("regionName"), FRegionName}};
}

void MunicipalityClass::fromJson(const QJsonObject &o)
{
    FName = tekst(o, "name");
    FRegionName = tekst(o, "regionName");
}

QString MunicipalityClass::ToJsonString() const
{
    return somTekst(toJson());
}

std::unique_ptr<MunicipalityClass> MunicipalityClass::FromJsonString(const QString &json)
{
    auto m = std::make_unique<MunicipalityClass>();
    m->fromJson(objektAv(json));
    return m;
}

QJsonObject PropertyClass::toJson() const
{
    return QJsonObject{{QStringLiteral("type"), FType}};
}

void PropertyClass::fromJson(const QJsonObject &o)
{
    FType = tekst(o, "type");
}

QString PropertyClass::ToJsonString() const
{
    return somTekst(toJson());
}

std::unique_ptr<PropertyClass> PropertyClass::FromJsonString(const QString &json)
{
    auto p = std::make_unique<PropertyClass>();
    p->fromJson(objektAv(json));
    return p;
}

// Both parts are created here because toJson and fromJson use the pointers without a null check.
ItemClass::ItemClass()
    : FMunicipality(std::make_unique<MunicipalityClass>())
    , FProperty(std::make_unique<PropertyClass>())
{}

ItemClass::~ItemClass() = default;

// Starts from the default constructor so that both parts exist before the assignment writes into
// them.
ItemClass::ItemClass(const ItemClass &other)
    : ItemClass()
{
    *this = other;
}

// A deep copy by way of JSON: this item keeps its own part objects and only their contents are
// replaced.
ItemClass &ItemClass::operator=(const ItemClass &other)
{
    if (this != &other)
        fromJson(other.toJson());
    return *this;
}

QJsonObject ItemClass::toJson() const
{
    return QJsonObject{{QStringLiteral("key"), FKey},
                       {QStringLiteral("municipality"), FMunicipality->toJson()},
                       {QStringLiteral("postalCode"), FPostalCode},
                       {QStringLiteral("postalPlace"), FPostalPlace},
                       {QStringLiteral("property"), FProperty->toJson()},
                       {QStringLiteral("streetName"), FStreetName},
                       {QStringLiteral("registered"), FRegistered},
                       {QStringLiteral("fraction"), FFraction}};
}

// Members missing from o are reset to empty text, 0 or false, so old values do not linger in a
// reused item. A throw midway leaves the earlier members already changed.
void ItemClass::fromJson(const QJsonObject &o)
{
    FKey = tekst(o, "key");
    FMunicipality->fromJson(underobjekt(o, "municipality"));
    FPostalCode = tall(o, "postalCode");
    FPostalPlace = tekst(o, "postalPlace");
    FProperty->fromJson(underobjekt(o, "property"));
    FStreetName = tekst(o, "streetName");
    FRegistered = sannhet(o, "registered");
    FFraction = tekst(o, "fraction");
}

QString ItemClass::ToJsonString() const
{
    return somTekst(toJson());
}

std::unique_ptr<ItemClass> ItemClass::FromJsonString(const QString &json)
{
    auto item = std::make_unique<ItemClass>();
    item->fromJson(objektAv(json));
    return item;
}
