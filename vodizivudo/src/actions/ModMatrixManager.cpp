#include "vodizivudo/src/actions/ModMatrixManager.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::VodizivUdo
{

namespace
{
using Node = rapidxml::xml_node<char>;
using namespace RuleSupport;
constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();

uint32_t ParamOf(const RuleCreation& inCreation, const Node& inChild)
{
    return IdOf(inCreation, RequiredText(inChild, "param", std::string_view(inChild.name(), inChild.name_size())));
}
} // namespace

std::unique_ptr<ModMatrixManager> ModMatrixManager::Create(const RuleCreation& inCreation)
{
    const Node& node = inCreation.mNode;
    const auto& constants = inCreation.mShared.mDoubleConstants;
    std::unique_ptr<ModMatrixManager> rule(new ModMatrixManager(inCreation.mHost));
    rule->mRowCount = XMLUtils::GetRequiredBoundedAttribute<uint32_t>("nb-rows", &node, nullptr, constants, kMax, "");
    rule->mColumnCount = XMLUtils::GetRequiredBoundedAttribute<uint32_t>("nb-cols", &node, nullptr, constants, kMax, "");
    rule->mEngineSourceCount =
        XMLUtils::GetRequiredBoundedAttribute<uint32_t>("engine-src", &node, nullptr, constants, kMax, "");
    rule->mEngineDestinationCount =
        XMLUtils::GetRequiredBoundedAttribute<uint32_t>("engine-dest", &node, nullptr, constants, kMax, "");
    const Node* firstAmount = node.first_node("first_amount");
    const Node* firstSource = node.first_node("first_gui_src");
    const Node* firstDestination = node.first_node("first_gui_dest");
    if (firstAmount == nullptr)
        throw CException("[ModMatrixManager] node first_amount missing", __FILE__, __LINE__);
    if (firstSource == nullptr)
        throw CException("[ModMatrixManager] node first_gui_src missing", __FILE__, __LINE__);
    if (firstDestination == nullptr)
        throw CException("[ModMatrixManager] node first_gui_dest missing", __FILE__, __LINE__);
    rule->mFirstAmountId = ParamOf(inCreation, *firstAmount);
    rule->mFirstSourceSelectorId = ParamOf(inCreation, *firstSource);
    rule->mFirstDestinationSelectorId = ParamOf(inCreation, *firstDestination);
    if (node.first_node("gui_amounts") == nullptr)
        throw CException("[ModMatrixManager] must declare at least one gui_amounts node", __FILE__, __LINE__);
    uint32_t row = 0;
    uint32_t column = 0;
    bool first = true;
    for (const Node* run = node.first_node("gui_amounts"); run != nullptr; run = run->next_sibling("gui_amounts"))
    {
        if (!first)
            ++row;
        first = false;
        const uint32_t count =
            XMLUtils::GetRequiredBoundedAttribute<uint32_t>("nb_amounts", run, nullptr, constants, kMax, "");
        const uint32_t firstId = ParamOf(inCreation, *run);
        row = XMLUtils::GetBoundedAttribute<uint32_t>("source_index", run, nullptr, row, constants, kMax);
        column = XMLUtils::GetBoundedAttribute<uint32_t>("dest_index", run, nullptr, column, constants, kMax);
        for (uint32_t t = 0; t < count; ++t)
        {
            const uint32_t id = firstId + t;
            // Cells outside the grid would index past its selectors: they are left out.
            if (row < rule->mRowCount && column < rule->mColumnCount)
            {
                rule->mAmountCells.emplace(id, Cell{row, column});
                rule->mCellAmounts.emplace(row * rule->mColumnCount + column, id);
            }
            if (++column >= rule->mColumnCount)
            {
                column = 0;
                ++row;
            }
        }
    }
    rule->mRowSources.resize(rule->mRowCount);
    rule->mColumnDestinations.resize(rule->mColumnCount);
    for (uint32_t r = 0; r < rule->mRowCount; ++r)
        inCreation.mHost.AttachParamAction(rule->mFirstSourceSelectorId + r, rule.get());
    for (uint32_t c = 0; c < rule->mColumnCount; ++c)
        inCreation.mHost.AttachParamAction(rule->mFirstDestinationSelectorId + c, rule.get());
    for (const auto& entry : rule->mAmountCells)
        inCreation.mHost.AttachParamAction(entry.first, rule.get());
    inCreation.mHost.AddPresetListener(rule.get());
    rule->mListening = true;
    const uint32_t amounts = rule->mEngineSourceCount * rule->mEngineDestinationCount;
    for (uint32_t i = 0; i < amounts; ++i)
        if (inCreation.mHost.GetParamDescOrDefault(rule->mFirstAmountId + i).HasFlag(kFlagSavedInPreset))
            throw CException(
                "[ModMatrixManager] engine amounts parameter must not be saved in preset. Use notsedmodified=1",
                __FILE__, __LINE__);
    rule->mInitialised = true;
    return rule;
}

ModMatrixManager::~ModMatrixManager()
{
    if (mListening)
        mHost.RemovePresetListener(this);
}

uint32_t ModMatrixManager::GetEngineAmountParamId(uint32_t inSource, uint32_t inDestination) const
{
    if (inSource >= mEngineSourceCount)
        throw CException("[ModMatrixManager] out of range src index.", __FILE__, __LINE__);
    if (inDestination >= mEngineDestinationCount)
        throw CException("[ModMatrixManager] out of range dest index.", __FILE__, __LINE__);
    return mFirstAmountId + inSource + inDestination * mEngineSourceCount;
}

std::optional<uint32_t> ModMatrixManager::SelectorIndex(float inValue, uint32_t inCount)
{
    if (inCount > 2147483646u)
        return std::nullopt;
    const float scaled = std::trunc(float(inCount + 1) * inValue);
    int64_t step = scaled >= 0.0f ? int64_t(scaled) : -1;
    step = std::min<int64_t>(int64_t(inCount), step);
    if (step < 1)
        return std::nullopt;
    return uint32_t(step - 1);
}

void ModMatrixManager::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    if (!mInitialised || mHost.IsPresetLoadInProgress() || mHost.IsRestoringStateFromPreset() ||
        IsLoadSource(inSource) || mHost.IsBuildingAnySlotGui())
        return;
    if (inParamId >= mFirstSourceSelectorId && inParamId - mFirstSourceSelectorId < mRowCount)
        OnGuiSourceChanged(inParamId - mFirstSourceSelectorId, FloatOf(inValue));
    else if (inParamId >= mFirstDestinationSelectorId && inParamId - mFirstDestinationSelectorId < mColumnCount)
        OnGuiDestChanged(inParamId - mFirstDestinationSelectorId, FloatOf(inValue));
    else if (const auto cell = mAmountCells.find(inParamId); cell != mAmountCells.end())
        UpdateEngineAmount(cell->second.first, cell->second.second);
}

void ModMatrixManager::OnGuiSourceChanged(uint32_t inRow, float inValue)
{
    const std::optional<uint32_t> old = mRowSources[inRow];
    mRowSources[inRow] = SelectorIndex(inValue, mEngineSourceCount);
    const bool stillRouted = old && std::find(mRowSources.begin(), mRowSources.end(), old) != mRowSources.end();
    for (uint32_t c = 0; c < mColumnCount; ++c)
    {
        if (!mColumnDestinations[c])
            continue;
        if (old)
        {
            if (stillRouted)
            {
                for (uint32_t j = 0; j < mRowCount; ++j)
                    if (mRowSources[j] == old)
                        UpdateEngineAmount(j, c);
            }
            else
                WriteAmount(*old, *mColumnDestinations[c], 0.5f);
        }
        if (mRowSources[inRow])
            UpdateEngineAmount(inRow, c);
    }
}

void ModMatrixManager::OnGuiDestChanged(uint32_t inColumn, float inValue)
{
    const std::optional<uint32_t> old = mColumnDestinations[inColumn];
    mColumnDestinations[inColumn] = SelectorIndex(inValue, mEngineDestinationCount);
    const bool stillRouted =
        old && std::find(mColumnDestinations.begin(), mColumnDestinations.end(), old) != mColumnDestinations.end();
    for (uint32_t r = 0; r < mRowCount; ++r)
    {
        if (!mRowSources[r])
            continue;
        if (old)
        {
            if (stillRouted)
            {
                for (uint32_t j = 0; j < mColumnCount; ++j)
                    if (mColumnDestinations[j] == old)
                        UpdateEngineAmount(r, j);
            }
            else
                WriteAmount(*mRowSources[r], *old, 0.5f);
        }
        if (mColumnDestinations[inColumn])
            UpdateEngineAmount(r, inColumn);
    }
}

float ModMatrixManager::ComputeEngineAmount(uint32_t inSource, uint32_t inDestination) const
{
    float sum = 0.0f;
    for (uint32_t j = 0; j < mRowCount; ++j)
    {
        if (mRowSources[j] != inSource)
            continue;
        for (uint32_t k = 0; k < mColumnCount; ++k)
        {
            if (mColumnDestinations[k] != inDestination)
                continue;
            const auto cell = mCellAmounts.find(j * mColumnCount + k);
            if (cell == mCellAmounts.end())
                continue;
            const ParamDescriptor& descriptor = mHost.GetParamDescOrDefault(cell->second);
            sum += descriptor.mMapping.ToPlain(FloatOf(mHost.GetParamCurrentValue(cell->second)));
        }
    }
    return std::max(0.0f, std::min(sum * 0.5f + 0.5f, 1.0f));
}

void ModMatrixManager::UpdateEngineAmount(uint32_t inRow, uint32_t inColumn)
{
    if (!mRowSources[inRow] || !mColumnDestinations[inColumn])
        return;
    const uint32_t source = *mRowSources[inRow];
    const uint32_t destination = *mColumnDestinations[inColumn];
    WriteAmount(source, destination, ComputeEngineAmount(source, destination));
}

void ModMatrixManager::WriteAmount(uint32_t inSource, uint32_t inDestination, float inValue)
{
    mHost.SetParamValueWithSource(kUiSource, GetEngineAmountParamId(inSource, inDestination), ParamValue(inValue));
}

void ModMatrixManager::ResyncAll()
{
    for (uint32_t r = 0; r < mRowCount; ++r)
        mRowSources[r] = SelectorIndex(mHost.GetParamValue(mFirstSourceSelectorId + r), mEngineSourceCount);
    for (uint32_t c = 0; c < mColumnCount; ++c)
        mColumnDestinations[c] =
            SelectorIndex(mHost.GetParamValue(mFirstDestinationSelectorId + c), mEngineDestinationCount);
    // The whole matrix as the grid gives it; only amounts that differ are written, so a preset
    // change costs as many writes as routes that changed, not one per engine amount.
    for (uint32_t s = 0; s < mEngineSourceCount; ++s)
        for (uint32_t d = 0; d < mEngineDestinationCount; ++d)
        {
            const float value = ComputeEngineAmount(s, d);
            mHost.SetParamValueIfChanged(kUiSource, GetEngineAmountParamId(s, d), ParamValue(value));
        }
}

} // namespace Corvane::VodizivUdo
