#pragma once

#include <QString>

#include <memory>

// The late-bound "Word.Application" object the version probe talks to.
namespace tb::wordlayer {

class ProbeWord {
public:
    virtual ~ProbeWord() = default;
    virtual QString build() = 0;
    virtual QString version() = 0;
    virtual void quit() = 0;
};

// Starts the probe object; throws the engine's automation error when Word
// cannot be started.
std::unique_ptr<ProbeWord> startProbeWord();

// How many probe objects were started in this process (for tests).
int probeWordStarts();

} // namespace tb::wordlayer
