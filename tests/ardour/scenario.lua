-- tonefield2 in an Ardour session without audio hardware, run by ardour7-lua:
-- four MIDI tracks, each with an instance of the installed plug-in between a
-- note that is struck from the first block on and a peak probe. Parameters are
-- set through Ardour's plug-in parameter API, as its automation does, and each
-- track's probe tells what is heard. The session is saved, and a second process
-- opens it again.
--
-- TF_ARDOUR_SESSION names the session folder, made anew unless TF_ARDOUR_PHASE is
-- "reopen". Every line of its own starts with "ardour-scenario:"; the last one says
-- how many checks failed.

io.stdout:setvbuf ("no")

local folder = assert (os.getenv ("TF_ARDOUR_SESSION"), "TF_ARDOUR_SESSION names the session folder")
local name = "tonefield2-scenario"
local failures = 0

local function say (...)
	print ("ardour-scenario:", ...)
end

local function check (ok, what)
	if ok then
		say ("ok", what)
	else
		failures = failures + 1
		say ("FAILED", what)
	end
	return ok
end

local function finish ()
	say ("failures", failures)
	-- The engine stops before the process ends: its threads would otherwise still
	-- run the session's plug-ins while the libraries' statics are destroyed.
	AudioEngine:stop (false)
	os.exit (failures == 0 and 0 or 1, true)
end

-- The plug-in insert of a track (after the note), or nil.
local function instrument (route)
	for i = 0, 8 do
		local proc = route:nth_plugin (i)
		if proc:isnil () then
			return nil
		end
		if proc:display_name ():find ("Tone Field 2", 1, true) then
			return proc
		end
	end
	return nil
end

-- The index set_processor_param takes for the parameter the host lists under label.
local function parameter (proc, label)
	local plugin = proc:to_insert ():plugin (0)
	for which = 0, plugin:parameter_count () - 1 do
		local id, ok = plugin:nth_parameter (which, false)
		if ok[2] and plugin:parameter_is_input (id) and plugin:parameter_label (id) == label then
			return which
		end
	end
	return nil
end

-- The peak probe of a track: the last plug-in, after the instrument.
local function probe (route)
	for i = 8, 0, -1 do
		local proc = route:nth_plugin (i)
		if not proc:isnil () and proc:display_name ():find ("Peak Probe", 1, true) then
			return proc:to_insert ():plugin (0):to_luaproc ():shmem ():to_float (0):array ()
		end
	end
	return nil
end

-- The highest sample level of each track while the engine runs for a while.
local function peaks (routes)
	ARDOUR.LuaAPI.usleep (400000)
	local states = {}
	for i, route in ipairs (routes) do
		states[i] = probe (route)
		states[i][1] = 0
	end
	ARDOUR.LuaAPI.usleep (700000)
	local levels = {}
	for i, state in ipairs (states) do
		levels[i] = state[1]
	end
	say ("peaks", table.concat (levels, " "), "blocks", states[1][2])
	return levels
end

local function tracks ()
	local list = {}
	for route in Session:get_routes ():iter () do
		if not route:to_track ():isnil () and route:name ():find ("Tone", 1, true) then
			list[#list + 1] = route
		end
	end
	table.sort (list, function (a, b) return a:name () < b:name () end)
	return list
end

local function heard (levels, when)
	local ratio = levels[2] / levels[1]
	check (levels[1] > 0.01, "the note sounds " .. when .. " (peak " .. levels[1] .. ")")
	check (math.abs (ratio - 0.3725) < 0.04, "Master Gain at 37.25 % is heard at 0.37 of the level " .. when .. " (" .. ratio .. ")")
	check (levels[3] < 1.0e-4, "Master Gain at 0 % is silence " .. when .. " (" .. levels[3] .. ")")
	check (levels[4] < 0.8 * levels[1], "the macro changes the sound " .. when .. " (" .. levels[4] / levels[1] .. ")")
end

local procs = {}
local gain, volumeCut

local function findInstruments (routes)
	for i, route in ipairs (routes) do
		procs[i] = instrument (route)
		check (procs[i] ~= nil, "track " .. i .. " holds the instrument")
	end
	if failures > 0 then
		finish ()
	end
	gain = parameter (procs[1], "Master Gain")
	volumeCut = parameter (procs[1], "M7 Volume Cut")
	if not check (gain ~= nil and volumeCut ~= nil, "Ardour lists Master Gain and the macro M7 Volume Cut") then
		finish ()
	end
end

-- Neither phase closes its session: ardour7-lua 7.3 restarts its engine after a
-- close, which now and then crashes in Ardour's own process graph. The session is
-- reopened by a process of its own, as a user reopens a project.
if os.getenv ("TF_ARDOUR_PHASE") == "reopen" then
	assert (load_session (folder, name), "the session opens again")
	local routes = tracks ()
	check (#routes == 4, "the four tracks are back")
	findInstruments (routes)
	local function read (i, which)
		return ARDOUR.LuaAPI.get_processor_param (procs[i], which)
	end
	check (math.abs (read (2, gain) - 37.25) < 0.01, "Master Gain of instance 2 reads 37.25 % after the reopen (" .. read (2, gain) .. ")")
	check (math.abs (read (3, gain)) < 0.01, "Master Gain of instance 3 reads 0 % after the reopen (" .. read (3, gain) .. ")")
	check (math.abs (read (4, volumeCut) - 100) < 0.01, "the macro reads 100 % after the reopen (" .. read (4, volumeCut) .. ")")
	heard (peaks (routes), "after the reopen")
	finish ()
end

assert (create_session (folder, name, 48000), "the session is created")

local midi = ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1)
local stereo = ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2)
for i = 1, 4 do
	local created = Session:new_midi_track (midi, stereo, false, ARDOUR.PluginInfo (), nil, nil, 1, "Tone " .. i,
	                                        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	local track = created:front ()
	local plugin = ARDOUR.LuaAPI.new_plugin (Session, "Tone Field 2", ARDOUR.PluginType.VST3, "")
	if not check (not plugin:isnil (), "Ardour finds the installed plug-in for track " .. i) then
		finish ()
	end
	track:add_processor_by_index (plugin, 0, nil, true)
	local note = ARDOUR.LuaAPI.new_plugin (Session, "Held Note", ARDOUR.PluginType.Lua, "")
	local meter = ARDOUR.LuaAPI.new_plugin (Session, "Peak Probe", ARDOUR.PluginType.Lua, "")
	assert (not note:isnil () and not meter:isnil (), "the held note and the peak probe are installed beside the scenario")
	track:add_processor_by_index (note, 0, nil, true)
	track:add_processor_by_index (meter, 2, nil, true)
end

local routes = tracks ()
findInstruments (routes)

local before = peaks (routes)
check (before[1] > 0.01 and math.abs (before[2] / before[1] - 1) < 0.05, "the four instances sound alike at first")

check (ARDOUR.LuaAPI.set_processor_param (procs[2], gain, 37.25), "Master Gain of instance 2 takes 37.25 %")
check (ARDOUR.LuaAPI.set_processor_param (procs[3], gain, 0), "Master Gain of instance 3 takes 0 %")
check (ARDOUR.LuaAPI.set_processor_param (procs[4], volumeCut, 100), "M7 Volume Cut of instance 4 takes 100 %")
heard (peaks (routes), "at once")

Session:save_state ("", false, false, false, false, false)
finish ()
