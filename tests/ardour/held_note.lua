ardour {
	["type"]    = "dsp",
	name        = "Held Note",
	category    = "Utility",
	license     = "MIT",
	author      = "tonefield2 tests",
	description = [[Plays one note from the first block on and holds it: a keyboard for a headless session]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_has_midi_input () return true end
function dsp_has_midi_output () return true end

local started = false

function dsp_run (_, _, n_samples)
	assert (type (midiout) == "table")
	if not started then
		midiout[1] = { time = 1, data = { 0x90, 60, 100 } }
		started = true
	end
end
