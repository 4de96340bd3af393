#pragma once
// "modmatrixmanager": a compact modulation grid of the editor drives the engine's full matrix
// of amounts. Row r's selector chooses an engine source (or none), column c's selector an engine
// destination; the grid's cells hold amounts. Every engine amount (source s, destination d) is
// 0.5 + 0.5 x the sum of the mapped values of the cells that route s to d, within 0..1; an
// amount no cell routes any more goes back to 0.5. The engine amounts (engine-src x
// engine-dest consecutive ids, the source varying fastest) are written, never watched, and
// must not be saved in presets. After every new current preset the whole matrix is rebuilt
// from the grid.
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

class ModMatrixManager : public IParamAction, public JuceCorvaneLib::IPresetManager::IListener
{
public:
    // Errors throw CException ("[ModMatrixManager] ..."), std::out_of_range from the attachment.
    static std::unique_ptr<ModMatrixManager> Create(const RuleCreation& inCreation);
    ~ModMatrixManager() override;

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;
    void OnCurrentPresetChanged() override { ResyncAll(); }

    // Throws CException for indexes out of range.
    uint32_t GetEngineAmountParamId(uint32_t inSource, uint32_t inDestination) const;
    // The engine index a selector value chooses among n (none for the first step).
    static std::optional<uint32_t> SelectorIndex(float inValue, uint32_t inCount);
    void ResyncAll();

private:
    using Cell = std::pair<uint32_t, uint32_t>;   // row, column
    explicit ModMatrixManager(IParamRuleHost& inHost) : mHost(inHost) {}
    void OnGuiSourceChanged(uint32_t inRow, float inValue);
    void OnGuiDestChanged(uint32_t inColumn, float inValue);
    float ComputeEngineAmount(uint32_t inSource, uint32_t inDestination) const;
    void UpdateEngineAmount(uint32_t inRow, uint32_t inColumn);
    void WriteAmount(uint32_t inSource, uint32_t inDestination, float inValue);

    IParamRuleHost& mHost;
    uint32_t mColumnCount = 0;
    uint32_t mRowCount = 0;
    uint32_t mEngineSourceCount = 0;
    uint32_t mEngineDestinationCount = 0;
    uint32_t mFirstAmountId = 0;
    uint32_t mFirstSourceSelectorId = 0;
    uint32_t mFirstDestinationSelectorId = 0;
    std::vector<std::optional<uint32_t>> mRowSources;
    std::vector<std::optional<uint32_t>> mColumnDestinations;
    std::unordered_map<uint32_t, Cell> mAmountCells;
    std::unordered_map<uint32_t, uint32_t> mCellAmounts;   // row x columns + column -> GUI amount id
    bool mInitialised = false;
    bool mListening = false;
};

} // namespace Corvane::VodizivUdo
