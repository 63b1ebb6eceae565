// Loads the Pi extension into a stand-in for Pi's extension API and prints what it did as one
// JSON line. Arguments: <extension file> [tool to execute] [its arguments as JSON].
// The endpoint comes from the environment, as Pi's launch sets it.
const [file, callName, callArgs] = process.argv.slice(2);
const ext = await import(file);

const handlers = {};
const registered = [];
let active = ["read", "bash", "Spawn_Agents", "my_subagent_tool", "task", "delegate_task", "taskmaster"];
const setCalls = [];
const pi = {
  on(event, fn) {
    (handlers[event] ??= []).push(fn);
  },
  registerTool(tool) {
    registered.push(tool);
  },
  getActiveTools() {
    return [...active];
  },
  setActiveTools(names) {
    setCalls.push(names);
    active = names;
  },
};

await ext.default(pi);
for (const fn of handlers.session_start ?? []) await fn({ reason: "startup" }, {});
let prompt = "BASE";
for (const fn of handlers.before_agent_start ?? []) {
  const r = await fn({ systemPrompt: prompt }, {});
  if (r?.systemPrompt) prompt = r.systemPrompt;
}
const out = {
  registered: registered.map((t) => ({ name: t.name, label: t.label, description: t.description, parameters: t.parameters })),
  active,
  setCalls,
  prompt,
};
if (callName) {
  const tool = registered.find((t) => t.name === callName);
  try {
    out.result = await tool.execute("call-1", JSON.parse(callArgs || "{}"), undefined);
  } catch (e) {
    out.error = e.message;
  }
}
console.log(JSON.stringify(out));
