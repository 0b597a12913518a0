ardour {
	["type"]    = "dsp",
	name        = "Peak Probe",
	category    = "Utility",
	license     = "MIT",
	author      = "tonefield2 tests",
	description = [[Passes stereo audio through and keeps its highest sample level and the number of blocks in shared memory, for a headless session to read]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	-- [1] the highest level since a reader set it to 0, [2] the blocks seen
	self:shmem ():allocate (2)
	self:shmem ():clear ()
end

function dsp_run (ins, outs, n_samples)
	local state = self:shmem ():to_float (0):array ()
	for c = 1, #ins do
		if ins[c] ~= outs[c] then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
		state[1] = ARDOUR.DSP.compute_peak (ins[c], n_samples, state[1])
	end
	state[2] = state[2] + 1
end
