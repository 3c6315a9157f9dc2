#pragma once

// The items of a title holder's property overview, as the search proxy
// returns them in its JSON array.

#include <QString>

#include <memory>
#include <stdexcept>

class QJsonObject;

// An item that cannot be read from its JSON text.
class EJsonKlasse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MunicipalityClass {
public:
    QString FName;
    QString FRegionName;

    QString ToJsonString() const;
    static std::unique_ptr<MunicipalityClass> FromJsonString(const QString &json);

    QJsonObject toJson() const;
    void fromJson(const QJsonObject &o);
};

class PropertyClass {
public:
    QString FType;

    QString ToJsonString() const;
    static std::unique_ptr<PropertyClass> FromJsonString(const QString &json);

    QJsonObject toJson() const;
    void fromJson(const QJsonObject &o);
};

class ItemClass {
public:
    ItemClass();
    ~ItemClass();
    ItemClass(const ItemClass &other);
    ItemClass &operator=(const ItemClass &other);

    QString FKey; // knr-gnr-bnr-fnr-snr
    std::unique_ptr<MunicipalityClass> FMunicipality;
    double FPostalCode = 0;
    QString FPostalPlace;
    std::unique_ptr<PropertyClass> FProperty;
    QString FStreetName;
    bool FRegistered = false;
    QString FFraction;

    QString ToJsonString() const;
    // Throws EJsonKlasse when json is no object or a member has the wrong kind.
    static std::unique_ptr<ItemClass> FromJsonString(const QString &json);

    QJsonObject toJson() const;
    void fromJson(const QJsonObject &o);
};
