#pragma once

#include "WordRange.h"

#include <QString>

#include <memory>

namespace tb::word {

class DocumentCore;

class Bookmark {
public:
    Bookmark(std::weak_ptr<DocumentCore> core, const QString &name);
    QString name() const { return m_name; }
    int start() const;
    int end() const;
    bool empty() const { return start() == end(); }
    Range range() const;
    void select();
    void remove();

private:
    std::shared_ptr<DocumentCore> core() const;
    std::weak_ptr<DocumentCore> m_core;
    QString m_name;
};

// Bookmarks of the main story. Names are compared without regard to case;
// the collection is in name order (wdSortByName) unless set to location.
class Bookmarks {
public:
    explicit Bookmarks(std::weak_ptr<DocumentCore> core);
    int count() const;
    Bookmark item(int index) const; // 1-based
    Bookmark item(const QString &name) const;
    bool exists(const QString &name) const;
    Bookmark add(const QString &name, const Range &range);
    bool showHidden() const;
    void setShowHidden(bool show);
    int defaultSorting() const;
    void setDefaultSorting(int sorting);

private:
    std::shared_ptr<DocumentCore> core() const;
    QStringList names() const;
    std::weak_ptr<DocumentCore> m_core;
};

class CheckBox {
public:
    CheckBox(std::weak_ptr<DocumentCore> core, void *begin);
    bool valid() const;
    bool value() const;
    void setValue(bool checked);

private:
    std::weak_ptr<DocumentCore> m_core;
    void *m_begin;
};

// A legacy form field (FORMTEXT, FORMCHECKBOX, FORMDROPDOWN).
class FormField {
public:
    FormField(std::weak_ptr<DocumentCore> core, void *begin);
    QString name() const;
    void setName(const QString &name);
    int type() const;
    QString result() const;
    // Allowed whatever the protection of the document.
    void setResult(const QString &text);
    bool enabled() const;
    void setEnabled(bool enabled);
    CheckBox checkBox() const;
    Range range() const;
    void select();
    void remove();

private:
    friend class FormFields;
    std::weak_ptr<DocumentCore> m_core;
    void *m_begin;
};

class FormFields {
public:
    explicit FormFields(std::weak_ptr<DocumentCore> core);
    int count() const;
    FormField item(int index) const; // 1-based, document order
    // By the field's name or by a bookmark of that name around it.
    FormField item(const QString &name) const;
    FormField add(const Range &range, int type);

private:
    std::shared_ptr<DocumentCore> core() const;
    std::weak_ptr<DocumentCore> m_core;
};

class Comment {
public:
    Comment(std::weak_ptr<DocumentCore> core, int id);
    int id() const { return m_id; }
    QString text() const;
    QString author() const;
    Range scope() const;
    void remove();

private:
    std::weak_ptr<DocumentCore> m_core;
    int m_id;
};

class Comments {
public:
    explicit Comments(std::weak_ptr<DocumentCore> core);
    int count() const;
    Comment item(int index) const; // 1-based
    Comment add(const Range &range, const QString &text);

private:
    std::shared_ptr<DocumentCore> core() const;
    std::weak_ptr<DocumentCore> m_core;
};

} // namespace tb::word
