#pragma once

// Builds the filter text of a file dialog from (description, extensions)
// entries: "Word Documents ( *.doc, *.doc*)|*.doc;*.doc*", entries joined
// with "|".

#include <QString>
#include <QStringList>

#include <optional>

class FileExtensionFilterBuilder {
public:
    // Appends one entry.
    void AddFilter(const QStringList &Extensions, const QString &Description);
    // The filter text built so far; empty when nothing was added.
    QString ToString() const;

protected:
    // The text buffer, created when first asked for.
    QString &GetStringBuilder();

private:
    std::optional<QString> FStringBuilder;
};
