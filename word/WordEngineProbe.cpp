/*
 * Gives the version probe an engine application of its own behind the ProbeWord interface and
 * counts the starts.
 */
#include "WordEngineProbe.h"

#include "WordEngine.h"

namespace tb::wordlayer {

namespace {

int g_starts = 0;

class EngineProbeWord : public ProbeWord {
public:
    QString build() override { return m_app.build(); }
    QString version() override { return m_app.version(); }
    void quit() override { m_app.quit(); }

private:
    tb::word::Application m_app;
};

} // namespace

std::unique_ptr<ProbeWord> startProbeWord()
{
    // Counted before construction, so a start that throws counts too.
    ++g_starts;
    return std::make_unique<EngineProbeWord>();
}

int probeWordStarts()
{
    return g_starts;
}

} // namespace tb::wordlayer
