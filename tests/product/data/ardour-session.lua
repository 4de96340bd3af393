-- A session in Ardour's headless Lua interpreter, driven by tests/product/ArdourSessionTests.cpp.
--
--   create <session folder> <render folder> <plug-in type: VST3 | LXVST> <plug-in id>
--          <parameter index> <value> <preset parameter index> <preset value> <other value>
--     A new session: a MIDI track with the plug-in and a MIDI region of four notes; a host preset
--     saved with the preset parameter at its value, the parameter moved to the other value and
--     the preset loaded again; then the parameter is set (values in the host's units), the
--     session range rendered and the session saved.
--   reopen <session folder> <render folder>
--     The saved session opened again and rendered.
--   editor <session folder> <plug-in type> <plug-in id> <tracks> <automated parameter index>
--     A new session with the plug-in on each of that many MIDI tracks (Synth, Synth 2, ...); the
--     first one's parameter plays automation from its value at the start to its highest value
--     two seconds later. Saved; prints "window <name>" for each, the name of the plug-in's editor
--     window in the host's saved window states, then "saved".
--
-- Both print "parameter <index> <value>" for every input parameter as the session holds them when
-- it renders, then "rendered"; create prints "preset <index> <value>" once the preset is loaded
-- again and "saved" last. Any failure ends the script with an
-- error. The session is closed by the interpreter when the script ends: 7.3 can crash at exit when
-- a script closes a loaded session itself.

local kRate = 48000
local kRenderFrames = 3 * kRate -- four half-second notes, then a second for the release
local kExportPreset = "0b6f3c52-8d1e-4f7a-b2c4-5e9a1d3f7c61" -- ardour7/export/lumo-float.preset

local mode, sessionFolder, renderFolder = arg[1], arg[2], arg[3]

local function Fail(text)
	error(text, 0)
end

local function Check(value, text)
	if not value then
		Fail(text)
	end
	return value
end

-- The plug-in of the track named "Synth", as its insert and its plug-in.
local function SynthPlugin()
	local route = Session:route_by_name("Synth")
	Check(not route:isnil(), "no track named Synth")
	local processor = route:nth_plugin(0)
	Check(not processor:isnil(), "the track has no plug-in")
	return processor, processor:to_insert():plugin(0)
end

local function Report(processor, plugin)
	for i = 0, plugin:parameter_count() - 1 do
		local port = plugin:nth_parameter(i, true)
		if plugin:parameter_is_input(port) then
			local value = ARDOUR.LuaAPI.get_processor_param(processor, port, true)
			print(string.format("parameter %d %.9g", port, value))
		end
	end
end

local function Export(folder)
	local export = Session:simple_export()
	export:set_folder(folder)
	export:set_range(0, kRenderFrames)
	Check(export:set_preset(kExportPreset), "the export preset is not installed")
	Check(export:check_outputs(), "the master bus has no outputs to render")
	Check(export:run_export(), "the export failed")
end

-- The session range rendered into the render folder. On a loaded machine the first export can
-- start while the plug-in is still taking in what was just loaded (the preset, the session's state)
-- and miss the first note: the range is rendered once before, into a folder beside it that the
-- test does not read.
local function Render()
	Export(renderFolder .. "-warm-up")
	Export(renderFolder)
	print("rendered")
end

-- An empty MIDI region on the track: bouncing an empty range is the headless way to get one.
local function AddNotes(track)
	local region = track:bounce_range(0, kRenderFrames, ARDOUR.InterThreadInfo(), ARDOUR.LuaAPI.nil_proc(), false,
		"notes", false)
	Check(not region:isnil(), "no MIDI region")
	track:playlist():add_region(region, Temporal.timepos_t(0), 1, false)
	local model = region:to_midiregion():midi_source(0):model()
	local command = model:new_note_diff_command("notes")
	-- 120 BPM: a note on every beat, each held for a quarter beat less than the beat.
	for beat, note in ipairs({ 57, 60, 64, 69 }) do
		command:add(ARDOUR.LuaAPI.new_noteptr(0, Temporal.Beats(beat - 1, 0), Temporal.Beats(0, 1440), note, 100))
	end
	model:apply_command(Session, command)
end

local function Set(processor, parameter, value)
	Check(ARDOUR.LuaAPI.set_processor_param(processor, parameter, value), "parameter " .. parameter .. " was not set")
	-- As a user's next step would: the engine runs blocks meanwhile, and the value reaches the
	-- processor through them.
	ARDOUR.LuaAPI.usleep(200000)
end

-- A preset of the host saved with the parameter at its value, then loaded over another value.
local function PresetRoundTrip(processor, plugin, parameter, value, other)
	local kName = "Session Test"
	Set(processor, parameter, value)
	Check(plugin:save_preset(kName), "the preset was not saved")
	Set(processor, parameter, other)
	local preset = Check(plugin:preset_by_label(kName), "the saved preset is not listed")
	Check(plugin:load_preset(preset), "the preset was not loaded")
	ARDOUR.LuaAPI.usleep(200000)
	print(string.format("preset %d %.9g", parameter, ARDOUR.LuaAPI.get_processor_param(processor, parameter, true)))
end

local function NewSession()
	Check(create_session(sessionFolder, "session", kRate), "cannot create the session")
end

-- A MIDI track of the name with the plug-in on it: the track and the plug-in's insert.
local function NewSynthTrack(name, pluginType, pluginId)
	local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
		ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, ARDOUR.PluginInfo(), nil, nil, 1, name,
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	Check(tracks:size() == 1, "no MIDI track")
	local track = tracks:front()
	local processor = ARDOUR.LuaAPI.new_plugin(Session, pluginId, ARDOUR.PluginType[pluginType], "")
	Check(not processor:isnil(), "the plug-in is not known to the host: " .. pluginId)
	Check(track:to_route():add_processor_by_index(processor, 0, nil, true) == 0, "the plug-in was not inserted")
	return track, processor
end

local function Save()
	Check(Session:save_state("", false, false, false, false, false) == 0, "the session was not saved")
	print("saved")
end

local function Create(pluginType, pluginId, parameter, value, presetParameter, presetValue, otherValue)
	NewSession()
	local track, processor = NewSynthTrack("Synth", pluginType, pluginId)
	AddNotes(track)
	local plugin = processor:to_insert():plugin(0)
	PresetRoundTrip(processor, plugin, presetParameter, presetValue, otherValue)
	Set(processor, parameter, value)

	Report(processor, plugin)
	Render()
	Save()
end

-- The host names the window of a plug-in's editor after the track's and the insert's ids.
local function Editor(pluginType, pluginId, tracks, automated)
	NewSession()
	for number = 1, tracks do
		local track, processor = NewSynthTrack(number == 1 and "Synth" or "Synth " .. number, pluginType, pluginId)
		print("window P-" .. track:to_stateful():id():to_s() .. "-" .. processor:to_stateful():id():to_s())
		if number == 1 then
			local list, events, range = ARDOUR.LuaAPI.plugin_automation(processor, automated)
			Check(not list:isnil(), "parameter " .. automated .. " cannot be automated")
			events:add(Temporal.timepos_t(0), ARDOUR.LuaAPI.get_processor_param(processor, automated, true), false, true)
			events:add(Temporal.timepos_t(2 * kRate), range.upper, false, true)
			local control = processor:to_automatable():automation_control(
				Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, automated), false)
			control:set_automation_state(ARDOUR.AutoState.Play)
		end
	end
	Save()
end

local function Reopen()
	Check(load_session(sessionFolder, "session"), "cannot open the session")
	local processor, plugin = SynthPlugin()
	Report(processor, plugin)
	Render()
end

AudioEngine:set_backend("None (Dummy)", "", "")
-- Starting the engine also reads the plug-in scanners' caches.
Check(AudioEngine:start(false) == 0, "the engine did not start")
if mode == "create" then
	Create(arg[4], arg[5], tonumber(arg[6]), tonumber(arg[7]), tonumber(arg[8]), tonumber(arg[9]), tonumber(arg[10]))
elseif mode == "reopen" then
	Reopen()
elseif mode == "editor" then
	Editor(arg[3], arg[4], tonumber(arg[5]), tonumber(arg[6]))
else
	Fail("unknown mode " .. tostring(mode))
end
