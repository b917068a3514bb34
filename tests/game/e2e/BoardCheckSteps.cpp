/*
 * Provides the scenario step expect_button, which looks up a button on the board or in a dialog
 * and returns an empty string when it is as wanted, otherwise a sentence saying what is wrong.
 */
#include "BoardCheckSteps.h"

#include "GameDriver.h"

#include "framework/widgets/ButtonWidget.h"

#include <cstdlib>

namespace VornTest::BoardCheckSteps
{

namespace
{

// The step's attribute as a number, or the fallback when it has none.
int NumberOf(const Vorn::XmlNode& step, const char* name, int fallback)
{
    // The fallback is for a missing attribute only; text that is no number reads as 0.
    const Vorn::XmlAttribute* attribute = step.FindAttribute(name);
    return attribute ? std::atoi(attribute->value.c_str()) : fallback;
}

} // namespace

std::string ExpectButton(Scenario& s, const Vorn::XmlNode& step)
{
    const int dialog = NumberOf(step, "dialog", -1), id = NumberOf(step, "id", 0);
    const std::string name = "button " + std::to_string(id) + " of " +
                             (dialog < 0 ? "the board" : "dialog " + std::to_string(dialog));
    const Vorn::ButtonWidget* button = s.Driver().Probe().FindButton(dialog, id);
    if (!button)
        return "no " + name + " on " + s.Driver().Probe().LevelPath();
    const bool enabled = NumberOf(step, "enabled", 1) != 0;
    // Equal means a mismatch: enabled is wanted but the button is disabled, or the other way
    // round.
    if (button->disabled == enabled)
        return name + (enabled ? " is disabled" : " can be pressed");
    return "";
}

void AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({
        {"expect_button", ExpectButton},
    });
}

} // namespace VornTest::BoardCheckSteps
