#pragma once

#include "game/services/XmlNode.h"
#include "tools/manifest/DataManifest.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VornTest
{

class GameDriver;

// A step's integer attribute, or the fallback when the step has none.
int IntOf(const Vorn::XmlNode& step, const char* name, int fallback);

// The end-to-end scenario: the walkthrough steps of sample/ (build/sample/scenario.xml)
// played against a GameDriver, with the generated manifest at hand. A step is an element
// <step do="name" .../>; each name has one handler in Steps(). A handler returns "" when the
// step passed, else what went wrong.
class Scenario
{
public:
    using Step = std::function<std::string(Scenario&, const Vorn::XmlNode& step)>;
    // Told of each step the scenario runs, before it (done false) and after it passed.
    using StepObserver = std::function<void(const Vorn::XmlNode& step, bool done)>;

    Scenario(GameDriver& driver, const std::string& scenarioFile, const std::string& manifestFile);

    // Runs the steps of the chapters whose file name starts with one of the prefixes (all
    // when empty), in order; stops at the first failure and returns its message with the
    // step, "" when every step passed.
    std::string Run(const std::vector<std::string>& chapters = {});
    static const std::map<std::string, Step>& Steps();
    // The story's chapters in playing order: each sample file's walkthrough plays one from the
    // level its save.dat fixture resumes ("resume_<chapter>") to the state its end defines.
    static const std::vector<std::string>& Chapters();
    // True when a walkthrough of that name (or file stem) has steps.
    bool Has(const std::string& chapter) const;
    // The levels its wait_level steps wait for, in order (case folded): the level switches
    // the walkthrough makes.
    std::vector<std::string> WaitedLevels(const std::string& chapter) const;

    // The steps of the walkthroughs whose name starts with the chapter, in order.
    std::vector<const Vorn::XmlNode*> StepsOf(const std::string& chapter) const;
    // Runs one step, as Run does (the observer told); "" when it passed, else the failure.
    std::string RunStep(const Vorn::XmlNode& step);

    void SetStepObserver(StepObserver observer) { stepObserver = std::move(observer); }

    GameDriver& Driver() { return driver; }
    // The boards and dialogs the steps skipped because this build does not have them yet.
    std::vector<std::string>& Skipped() { return skipped; }
    // The generated manifest, or null when it cannot be read (ManifestProblem says why).
    const Vorn::DataManifest* Manifest() const { return manifest ? &*manifest : nullptr; }
    const std::string& ManifestProblem() const { return manifestProblem; }
    // The manifest's entry of a level, or null.
    const Vorn::DataManifest::Level* ManifestLevel(const std::string& path) const;

private:
    GameDriver& driver;
    std::unique_ptr<Vorn::XmlNode> steps;
    std::string manifestProblem; // before the manifest, whose reading fills it
    std::optional<Vorn::DataManifest> manifest;
    std::vector<std::string> skipped;
    StepObserver stepObserver;
};

} // namespace VornTest
