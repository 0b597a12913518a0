ardour {
	["type"]    = "dsp",
	name        = "Held Note",
	category    = "Utility",
	license     = "MIT",
	author      = "tonefield2 tests",
	description = [[Plays one note from the first block on, struck again every half second: a keyboard for a headless session]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_has_midi_input () return true end
function dsp_has_midi_output () return true end

-- The note starts again every half second (an instrument may still be loading
-- when the first block comes, and would miss a single note-on).
local period = 24000
local until_next = 0

function dsp_run (_, _, n_samples)
	assert (type (midiout) == "table")
	if until_next < n_samples then
		midiout[1] = { time = until_next + 1, data = { 0x80, 60, 0 } }
		midiout[2] = { time = until_next + 1, data = { 0x90, 60, 100 } }
		until_next = until_next + period
	end
	until_next = until_next - n_samples
end
