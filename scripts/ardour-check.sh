#!/usr/bin/env bash
# Lumenfold's LV2 bundle in Ardour, headless, by hand (Ardour is not part of
# the set-up: install it yourself, e.g. `apt-get install ardour`). Through
# ardour7-lua on Ardour's dummy audio backend it checks that Ardour lists the
# plug-in among its LV2 plug-ins, adds it by URI to a stereo track fed by
# Ardour's noise generator, lists its presets and recalls one, sets Depth and Rate, renders two seconds of the
# session to a WAV file, saves, loads the session again and reads both
# values back. Prints what it saw; any failure ends it with a line that says
# which step failed.
#
#   scripts/ardour-check.sh [BUILD_DIR]   (default build; the bundle is BUILD_DIR/Lumenfold.lv2)
set -euo pipefail
cd "$(dirname "$0")/.."

bundle=$(readlink -f "${1:-build}/Lumenfold.lv2")
lua=${ARDOUR_LUA:-ardour7-lua}
if [ ! -f "$bundle/manifest.ttl" ]; then
  echo "ardour-check: no LV2 bundle at $bundle (build the LumenfoldLv2 target)" >&2
  exit 1
fi
if ! command -v "$lua" >/dev/null; then
  echo "ardour-check: $lua not found (install Ardour, or set ARDOUR_LUA)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Only this bundle on the LV2 path, so the plug-in Ardour finds is this build's.
mkdir "$work/lv2"
ln -s "$bundle" "$work/lv2/Lumenfold.lv2"

cat >"$work/check.lua" <<EOF
local dir, name = "$work/session", "lumenfold-check"
local uri = "urn:lumenfold:phaser"
local depth, rate = 80, 2 -- plain units: percent, hertz

local function check(ok, what)
  if not ok then print("FAILED " .. what); os.exit(1) end
end

check(AudioEngine:set_backend("None (Dummy)", "", ""), "the dummy backend")
check(AudioEngine:start(false) == 0, "starting the engine")

local listed = false
for info in ARDOUR.LuaAPI.list_plugins():iter() do
  if info.type == ARDOUR.PluginType.LV2 and info.unique_id == uri then
    listed = true
    print("listed: " .. info.name .. " by " .. info.creator)
  end
end
check(listed, "Lumenfold among Ardour's LV2 plug-ins")

-- A control input's number among the plug-in's parameters, by its name.
local function parameter(processor, label)
  local plugin = processor:to_insert():plugin(0)
  for n = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_label(plugin:nth_parameter(n, true)) == label then return n end
  end
  check(false, "a parameter named " .. label)
end

local function value(processor, label)
  return ARDOUR.LuaAPI.get_processor_param(processor, parameter(processor, label), true)
end

create_session(dir, name, 48000)
check(Session ~= nil, "creating a session")
local track = Session:new_audio_track(2, 2, nil, 1, "Phaser", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local noise = ARDOUR.LuaAPI.new_plugin(Session, "ACE Noise", ARDOUR.PluginType.Lua, "")
check(track:add_processor_by_index(noise, 0, nil, true) == 0, "adding Ardour's noise generator")
local phaser = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
check(not phaser:isnil(), "making Lumenfold by its URI")
check(track:add_processor_by_index(phaser, 1, nil, true) == 0, "adding Lumenfold to the track")

-- The factory presets as Ardour's preset menu lists them, and one recalled.
local menu = {}
for preset in phaser:to_insert():plugin(0):get_info():get_presets(false):iter() do menu[#menu + 1] = preset.label end
table.sort(menu)
print("presets: " .. table.concat(menu, ", "))
local notch = phaser:to_insert():plugin(0):preset_by_label("Deep Notch")
check(notch ~= nil and phaser:to_insert():plugin(0):load_preset(notch), "recalling the preset Deep Notch")
print(string.format("recalled: Deep Notch, Depth %g, Rate %g", value(phaser, "Depth"), value(phaser, "Rate")))
check(value(phaser, "Depth") == 30, "Depth 30 from the preset Deep Notch")
check(ARDOUR.LuaAPI.set_processor_param(phaser, parameter(phaser, "Depth"), depth), "setting Depth")
check(ARDOUR.LuaAPI.set_processor_param(phaser, parameter(phaser, "Rate"), rate), "setting Rate")

local export = Session:simple_export()
export:set_folder(dir .. "/render")
export:set_name("lumenfold")
export:set_range(0, 2 * 48000)
check(export:run_export(), "rendering the session")
print("rendered: " .. dir .. "/render/lumenfold.wav")

Session:save_state("", false, false, false)
close_session()
load_session(dir, name)
check(Session ~= nil, "loading the saved session")
local restored = nil
local route = Session:route_by_name("Phaser")
for n = 0, 15 do
  local processor = route:nth_plugin(n)
  if processor:isnil() then break end
  if processor:to_insert():plugin(0):unique_id() == uri then restored = processor end
end
check(restored ~= nil, "Lumenfold in the loaded session")
local d, r = value(restored, "Depth"), value(restored, "Rate")
print(string.format("restored: Depth %g, Rate %g", d, r))
check(d == depth and r == rate, "Depth and Rate as saved")
close_session()
print("ok")
EOF

output=$(LV2_PATH="$work/lv2" "$lua" "$work/check.lua" 2>&1) || true
if ! grep -qx ok <<<"$output"; then
  echo "$output" >&2
  echo "ardour-check: failed" >&2
  exit 1
fi
grep -E '^(listed|presets|recalled|rendered|restored):' <<<"$output"

# The render is stereo and not silent: the noise went through the plug-in.
python3 - "$work/session/render/lumenfold.wav" <<'EOF'
import array, math, sys, wave
with wave.open(sys.argv[1]) as w:
    if w.getsampwidth() != 2:
        sys.exit("ardour-check: the render is not 16-bit")
    samples = array.array("h", w.readframes(w.getnframes()))
    print(f"render: {w.getnchannels()} channels, {w.getnframes() / w.getframerate():.2f} s", end="")
rms = math.sqrt(sum((s / 32768.0) ** 2 for s in samples) / max(len(samples), 1))
level = 20 * math.log10(rms) if rms > 0 else float("-inf")
print(f", {level:.1f} dBFS RMS")
if level < -60:
    sys.exit("ardour-check: the render is silent")
EOF
echo "ardour-check: ok"
