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

class TMunicipalityClass {
public:
    QString FName;
    QString FRegionName;

    QString ToJsonString() const;
    static std::unique_ptr<TMunicipalityClass> FromJsonString(const QString &json);

    QJsonObject toJson() const;
    void fromJson(const QJsonObject &o);
};

class TPropertyClass {
public:
    QString FType;

    QString ToJsonString() const;
    static std::unique_ptr<TPropertyClass> FromJsonString(const QString &json);

    QJsonObject toJson() const;
    void fromJson(const QJsonObject &o);
};

class TItemClass {
public:
    TItemClass();
    ~TItemClass();
    TItemClass(const TItemClass &other);
    TItemClass &operator=(const TItemClass &other);

    QString FKey; // knr-gnr-bnr-fnr-snr
    std::unique_ptr<TMunicipalityClass> FMunicipality;
    double FPostalCode = 0;
    QString FPostalPlace;
    std::unique_ptr<TPropertyClass> FProperty;
    QString FStreetName;
    bool FRegistered = false;
    QString FFraction;

    QString ToJsonString() const;
    // Throws EJsonKlasse when json is no object or a member has the wrong kind.
    static std::unique_ptr<TItemClass> FromJsonString(const QString &json);

    QJsonObject toJson() const;
    void fromJson(const QJsonObject &o);
};
