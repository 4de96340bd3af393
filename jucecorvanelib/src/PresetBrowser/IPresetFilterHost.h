#pragma once

// What the filter controllers and the preset query need of the preset-browser controller: its
// database, its browser view, its preset manager and the hooks of the query. The preset-browser
// controller implements it. Message thread only.

#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>

namespace Corvane::JuceCorvaneLib
{

class Database;
class SmartFilledController;
class FilterTypesController;
class FilterSubtypesController;

// (instrument id, part-1 instrument key, part-2 instrument key) of a matching preset.
using InstrumentTriple = std::tuple<uint32_t, uint32_t, uint32_t>;

class IPresetFilterHost
{
public:
    virtual ~IPresetFilterHost() = default;

    virtual Database& GetDatabase() = 0;
    // Re-runs the preset query (the filter controllers pass true, true).
    virtual void filterPresetList(bool runQuery, bool reselect) = 0;
    // Re-runs it after the user pressed an item (or took a filter away): a host that reads its
    // rows off the message thread shows them when they come. At once here.
    virtual void RefillAfterPress() { filterPresetList(true, true); }
    virtual FilterTypesController& GetTypesController() = 0;
    virtual FilterSubtypesController& GetSubtypesController() = 0;

    // Browser view; each does nothing without one.
    virtual bool HasBrowserView() = 0;
    virtual void CloseFilterPanel() = 0;
    virtual void EmitFilterPanelKeepOpen(bool keepOpen) = 0;
    virtual void ShowFilterItemDescription(SmartFilledController& controller, int centreX, int centreY,
                                           const std::string& name, const std::string& buttonText, float value,
                                           const std::string& description, const std::string& picture, bool firstInRow,
                                           bool lastInRow) = 0;
    // Whether the result list has two or more selected rows.
    virtual bool HasMultipleSelectedRows() = 0;
    // Result-list refresh, then the selection handler when several rows were selected before.
    virtual void RefreshResultList(bool reselect, bool hadMultipleSelection) = 0;

    // Toolkit state: the Command key is held.
    virtual bool IsCommandKeyDown() = 0;
    // Preset manager's usage record; nothing without a preset manager.
    virtual void RecordUsageEvent(const std::string& category, const std::string& event, const nlohmann::json& content,
                                  bool flag) = 0;
    // Saved browser state re-read from the panels' selections.
    virtual void RefreshSavedBrowserState() = 0;
    // The preset manager's browser controller is the store's, with its pack page showing.
    virtual bool IsStoreMode() = 0;
    // The preset manager is in the sound designer's mode.
    virtual bool IsSoundDesignMode() = 0;
    // Name of the tag the Tag library page shows.
    virtual std::string GetCurrentTagName() = 0;

    // Query hooks. The base condition is "(pi.hide_in_browser = 0)" for the plain browser.
    virtual SqlText GetBaseCondition() = 0;
    virtual void AppendQueryCondition(SqlText& where, const SqlText& instrumentCondition, SqlText& variationsCondition) = 0;
    virtual void UpdateSmartFilledMatchingNames() = 0;
    virtual void ReservedHook2(const std::set<InstrumentTriple>& instruments) = 0;
};

} // namespace Corvane::JuceCorvaneLib
