#pragma once

#include "TestSupport.h"

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace shelltest {

// A program folder with the shipped files the start-up reads, and a data
// folder beside it that Nettverk.txt points to (not made unless asked).
class Installasjon {
public:
    explicit Installasjon(bool lagDataKatalog = true);
    ~Installasjon();

    QString prog() const { return m_dir.path() + QStringLiteral("/prog"); }
    QString data() const { return m_dir.path() + QStringLiteral("/data"); }
    QString root() const { return m_dir.path(); }

    // Writes Installasjon.txt of the program folder.
    void settInstallasjon(const QStringList &lines);
    // Points the data folder elsewhere (Nettverk.txt).
    void settDataKatalog(const QString &folder);

    // Creates and loads the settings object and the shared state.
    void start();
    void stopp();

private:
    QTemporaryDir m_dir;
};

// A loopback HTTP stand-in on a free port, serving from its own thread.
class StandIn {
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;
    StandIn();
    ~StandIn();
    void get(const std::string &path, Handler handler);
    void start();
    QString base() const; // "http://127.0.0.1:<port>"
    std::atomic<int> hits{0};
    std::string lastUserAgent;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace shelltest
