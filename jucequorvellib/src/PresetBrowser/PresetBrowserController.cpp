/*
 * Opens the catalogue of one plug-in instance, decides whether this instance or another fills it,
 * and keeps the browser current afterwards. Instances sharing a catalogue file coordinate through
 * two status rows: a claim, which is "1" during a fill and "0" after it, and a counter that
 * signals later changes. The constructor takes the claim and may start a fill on its own thread.
 * Timer 0 collects that fill or watches the rows for the work of others, and the destructor stops
 * the fill before it saves the playlists.
 */
#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"
#include "PresetBrowser/PlaylistFile.h"
#include "PresetManager/IPresetManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
// FinishDbUpdate writes "0" to this row, and timerCallback waits for that value while another
// instance fills.
const std::string PresetBrowserController::kDBUpdateStatusVariable = "DBUpdate";
const std::string PresetBrowserController::kUpdateCounterStatusVariable = "UpdateCounter";
const std::vector<std::string> PresetBrowserController::sCharacteristics = {
    "Acid", "Aggressive", "Ambient", "Bizarre", "Bright", "Complex", "Dark", "Digital", "Ensemble",
    "Funky", "Hard", "Long", "Noise", "Quiet", "Short", "Simple", "Soft", "Soundtrack"};

namespace
{
// Subtracts the smaller from the larger, because an unsigned difference would wrap to a huge
// number: 100 and 130 give 30 in either order.
std::uint64_t distance (std::uint64_t a, std::uint64_t b)
{
    return a > b ? a - b : b - a;
}
} // namespace

// Ends in one of four ways: no fill asked for, waiting for another instance's fill, a fill
// completed before returning, or a fill left running in the background.
PresetBrowserController::PresetBrowserController (const std::string& dbPath, IPresetManager* presetManager,
                                                  const std::vector<std::string>& instrumentNames,
                                                  const std::string& multiInstrumentName, bool exchangeAndFill,
                                                  bool fillInBackground,
                                                  const std::vector<std::string>& libraryCandidates)
    : mPresetManager (presetManager)
    , mModel (dbPath, instrumentNames, multiInstrumentName, libraryCandidates)
    , mInstrumentId (GetInstrumentIdFromApplicationName())
{
    addCharacteristics (sCharacteristics);

    if (! exchangeAndFill)
        return;

    // Goes in as the claim to write and is read below as the value the row held before.
    std::string previous = "1";
    std::uint64_t timestamp = 0;
    const int exchanged = mModel.ExchangeStatusVariable (kDBUpdateStatusVariable, previous, timestamp, true);
    const std::uint64_t now = Database::getDateUnsigned();
    // Set for every path from here on, so that an instance which only waits will look for the "0"
    // in timerCallback.
    mDbUpdatePending = true;

    // A claim counts as alive for up to 120 units of the clock. Taken at 1000, it is still held at
    // 1120, and at 1121 it is taken over, so an instance that ended in mid-fill does not block the
    // others for good.
    const bool claimHeld = previous != "0" && ! previous.empty()
        && distance (now, timestamp) <= kMinSecondsDelayToForceDbUpdate;
    // A failed exchange is treated like a foreign claim: without a claim of its own this instance
    // does not fill.
    if (exchanged != 0 || claimHeld)
    {
        startTimer (0, kUpdateDelayOccasional);
        return;
    }

    if (! fillInBackground)
    {
        populateDatabase (true, false);
        return;
    }

    // The last step of construction: every member the fill reads is set before
    // its thread exists.
    startTimer (0, kUpdateDelayWhenCreatingDB);
    // Set before the thread exists, so that IsDbInitialized already answers false when the fill
    // itself asks.
    mFillHeld.store (true, std::memory_order_release);
    try
    {
        mDbUpdateFuture = std::async (std::launch::async, [this]
                                      { populateDatabase (false, false); });
    }
    catch (...)
    {
        // std::async throws when no thread can be started. The destructor does not run for a
        // constructor that throws, so the flag is put back here.
        mFillHeld.store (false, std::memory_order_release);
        throw;
    }
}

PresetBrowserController::~PresetBrowserController()
{
    // With the timers stopped first, no callback can touch the future or the view during the steps
    // below.
    stopTimer (0);
    stopTimer (kSelectionTimer);

    if (mDbUpdateFuture.valid())
    {
        // The flag must be set before get, which blocks until the fill thread has returned; the
        // other way round, closing would wait for the whole fill.
        mAbortDbUpdate = true;
        try
        {
            // Rethrows whatever ended the fill. It is caught here because an exception that leaves
            // a destructor terminates the process.
            mDbUpdateFuture.get();
        }
        catch (const std::exception& e)
        {
            logger().buildLog ("database", eLogError, QUORVEL_HERE, "the catalogue fill ended with ", e.what());
        }
        catch (...)
        {
        }
        mFillHeld.store (false, std::memory_order_release);
    }

    // Runs once the fill thread has ended and while the model is still alive. Virtual calls made
    // from here reach this class's own versions, as any derived part is already destroyed.
    if (mPlaylistsInStep && getDatabase().isInitialized())
        PlaylistFile::SaveToFile (*this);
}

bool PresetBrowserController::IsDbInitialized() const
{
    // The acquire pairs with the release stores, so a thread that sees false also sees what was
    // written before the flag was cleared.
    return ! mFillHeld.load (std::memory_order_acquire);
}

void PresetBrowserController::PresetDatabaseUpdated()
{
    if (mPresetManager != nullptr)
        mPresetManager->PresetDatabaseUpdated();
}

std::uint32_t PresetBrowserController::sHighlightColor = 0xff808080;
float PresetBrowserController::sDarkerColorCoef = 0.5f;

void PresetBrowserController::SetPresetBrowserGUIInitialized (bool initialized)
{
    mPresetBrowserGUIInitialized = initialized;
    if (! initialized)
        ClearUglyUIData();
}

void PresetBrowserController::initResultList()
{
    // A query can list every preset the product serves; the room kept across
    // queries then takes any of them without moving a row.
    mModel.mResultList.reserve (static_cast<std::size_t> (getMaxResultSize()) + 5);
    filterPresetList ("", false, kOrderName, false, kOrderNone, false);
}

void PresetBrowserController::UpdateSmartFilledComponents()
{
    if (mPresetBrowser != nullptr)
        mPresetBrowser->UpdateSmartFilledComponents();
}

// Other instances compare this counter with the value they saw last, so any new text makes them
// refresh their browser.
void PresetBrowserController::IncrementDbUpdateCounter()
{
    std::string value;
    std::uint64_t timestamp = 0;
    if (mModel.GetStatusVariable (kUpdateCounterStatusVariable, value, timestamp) == 0)
    {
        std::string next = "0";
        if (! value.empty())
        {
            try
            {
                std::size_t used = 0;
                const auto number = std::stoull (value, &used);
                // Accepts the number only if the whole text was read: "7" becomes "8", while "7x",
                // empty text or a number too large for the type starts again at "0".
                if (used == value.size())
                    next = std::to_string (number + 1);
            }
            catch (const std::exception&)
            {
            }
        }
        mModel.SetStatusVariable (kUpdateCounterStatusVariable, next);
    }
    if (getDatabase().isInitialized())
        getDatabase().checkpoint (false);
}

void PresetBrowserController::FinishDbUpdate()
{
    mModel.SetStatusVariable (kDBUpdateStatusVariable, "0");
    mModel.SetStatusVariable (kUpdateCounterStatusVariable, "0");
    if (getDatabase().isInitialized())
        getDatabase().checkpoint (false);
    // Cleared so that this instance's own timer does not take the "0" just written for the end of
    // another instance's fill.
    mDbUpdatePending = false;
}

// Each tick handles at most one case, in this order: the delayed selection, the end of the own
// fill, a requested refresh, then news from other instances.
void PresetBrowserController::timerCallback (int timerId)
{
    if (timerId == kSelectionTimer)
    {
        selectionTimerExpired();
        return;
    }
    if (timerId != 0)
        return;

    // wait_for needs a valid future, hence the order of the tests. One millisecond keeps the
    // message thread from stalling while the fill goes on.
    if (mDbUpdateFuture.valid()
        && mDbUpdateFuture.wait_for (std::chrono::milliseconds (1)) == std::future_status::ready)
    {
        try
        {
            // Leaves the future invalid even when it throws, so this branch runs once per fill.
            mDbUpdateFuture.get();
        }
        catch (const std::exception& e)
        {
            logger().buildLog ("database", eLogError, QUORVEL_HERE, "the catalogue fill ended with ", e.what());
        }
        // Cleared before the notifications, so that code they call already finds IsDbInitialized
        // true.
        mFillHeld.store (false, std::memory_order_release);
        PresetDatabaseUpdated();
        UpdateSmartFilledComponents();
        // A refresh requested during the fill is covered by the one done here.
        mNeedGuiRefresh = false;
        if (mPresetBrowser != nullptr)
            mPresetBrowser->filterResultList (true);
        startTimer (0, kUpdateDelayOccasional);
        return;
    }

    if (mNeedGuiRefresh)
    {
        UpdateSmartFilledComponents();
        mNeedGuiRefresh = false;
        if (mPresetBrowser != nullptr)
            mPresetBrowser->filterResultList (true);
        return;
    }

    // While the own fill runs the rows are not read, since the claim in them is this instance's
    // own.
    if (mDbUpdateFuture.valid())
        return;

    std::string counter;
    std::uint64_t timestamp = 0;
    // Compares only after a successful read. The remembered value starts as "0", so a freshly
    // reset counter is no change.
    const bool counterChanged = mModel.GetStatusVariable (kUpdateCounterStatusVariable, counter, timestamp) == 0
        && counter != mLastUpdateCounter;

    bool otherFillDone = false;
    if (mDbUpdatePending)
    {
        std::string claim;
        otherFillDone = mModel.GetStatusVariable (kDBUpdateStatusVariable, claim, timestamp) == 0 && claim == "0";
    }

    if (counterChanged || otherFillDone)
    {
        // Remembers the latest value and not each step, so a jump from "0" to "3" between two
        // ticks costs one refresh.
        if (counterChanged)
            mLastUpdateCounter = counter;
        UpdateSmartFilledComponents();
        if (mPresetBrowser != nullptr)
            mPresetBrowser->filterResultList (true);
    }

    // The manager is told only when the awaited fill has finished; a changed counter alone
    // refreshes the browser.
    if (otherFillDone)
    {
        mDbUpdatePending = false;
        PresetDatabaseUpdated();
    }
}

// The manager's catalogue is made here, beside the controller, so that the
// manager below knows the catalogue only by its interface.
std::unique_ptr<IPresetCatalogue> IPresetManager::CreatePresetBrowserController (const std::string& dbPath,
                                                                                 const std::vector<std::string>& instrumentNames,
                                                                                 const std::string& multiInstrumentName,
                                                                                 bool fillInBackground)
{
    // Turns any std::exception from opening or filling into a logged null, so the caller must be
    // ready to run without a catalogue. Without fillInBackground, a fill this instance claims is
    // done before this returns.
    try
    {
        return std::make_unique<PresetBrowserController> (dbPath, this, instrumentNames, multiInstrumentName, true,
                                                          fillInBackground);
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("database", eLogError, QUORVEL_HERE, "the preset catalogue could not be opened: ", e.what());
        return nullptr;
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
