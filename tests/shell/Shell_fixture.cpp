/*
 * Builds the surroundings the shell tests run in: a temporary program folder with small text
 * files, and a local HTTP server that answers through handlers given by the test. The files are
 * written first; start() then loads them into the global KvernloKonstanter and sets up the shared
 * state, which stopp() releases again. For the server, start() has to come before base(), since
 * the port is not known until then.
 */
#include "Shell_fixture.h"

#include "Konstanter.h"
#include "AktivTilstand.h"

#include <httplib.h>

#include <QDir>

#include <chrono>

namespace shelltest {

using tb::test::writeText1252;

Installasjon::Installasjon(bool lagDataKatalog)
{
    QDir().mkpath(prog());
    if (lagDataKatalog)
        QDir().mkpath(data());
    writeText1252(prog() + QStringLiteral("/Nettverk.txt"),
                  {QStringLiteral("Nettverk=1"), QStringLiteral("Server=") + data()});
    writeText1252(prog() + QStringLiteral("/Satser.txt"),
                  {QStringLiteral("Ting=585"), QStringLiteral("Pant=585"), QStringLiteral("DokAvg=2,5")});
    writeText1252(prog() + QStringLiteral("/Konst.txt"),
                  {QStringLiteral("WebHoved=www.tunbytte.example"), QStringLiteral("EpostHoved=post@tunbytte.example"),
                   QStringLiteral("Tlf=12 34 56 78")});
    writeText1252(prog() + QStringLiteral("/MALER/Typer/Type1.txt"), {QStringLiteral("Navn=Generasjonsskifte")});
    writeText1252(prog() + QStringLiteral("/MALER/Typer/Type2.txt"), {QStringLiteral("Navn=Salg")});
}

Installasjon::~Installasjon()
{
    stopp();
}

void Installasjon::settInstallasjon(const QStringList &lines)
{
    writeText1252(prog() + QStringLiteral("/Installasjon.txt"), lines);
}

void Installasjon::settDataKatalog(const QString &folder)
{
    writeText1252(prog() + QStringLiteral("/Nettverk.txt"),
                  {QStringLiteral("Nettverk=1"), QStringLiteral("Server=") + folder});
}

void Installasjon::start()
{
    // Releasing first lets a test call start() twice on the same folders, to play a second program
    // start.
    stopp();
    KvernloKonstanter = new KvernloInnstillinger(prog());
    KvernloKonstanter->HentAlt();
    InitialiserVXGlobals();
}

void Installasjon::stopp()
{
    FrigjorVXGlobals();
    FrigjorVXConstants();
}

StandIn::StandIn()
    : m_server(std::make_unique<httplib::Server>())
{}

StandIn::~StandIn()
{
    // stop() makes listen_after_bind() return. Without it join() would wait forever, and
    // destroying a thread that is still joinable ends the process.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

void StandIn::get(const std::string &path, Handler handler)
{
    m_server->Get(path, [this, handler](const httplib::Request &req, httplib::Response &res) {
        // Counted before the handler runs, so a slow reply already shows in hits.
        ++hits;
        lastUserAgent = req.get_header_value("User-Agent");
        handler(req, res);
    });
}

void StandIn::start()
{
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

QString StandIn::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

} // namespace shelltest
