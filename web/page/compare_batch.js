// The comparison page's batch, in a Web Worker: a module of its own (comparetool) reads the map
// and the scenario file, searches every scenario with each chosen method, a method's pass at a
// time as searchcompare runs them, and reports. The page ends the worker to stop a batch.
//
// Messages in: {map: {name, bytes}, scenarios: {name, bytes}, methods: [index, ...]}, or
// {sample: {kind, width, height, count, seed, name}, methods} for samplemaps' map and scenario
// file, made in the worker as the tool makes them.
// Messages out: {making} while a sample is made, {loaded: {...}} (web_compare_batch_load's
// answer), then {done, total} now and then, then {report: {...}} (web_compare_batch_report's
// answer); or {error: "..."}.
'use strict';

importScripts('comparetool.js');

const kReportEvery = 100;  // milliseconds between progress messages

// A file's name as the module's file system holds it: in its working folder, named as the user
// named it (messages name it so), without a folder of its own.
const fileName = (name) => name.replace(/\//g, '_') || 'file';

self.onmessage = async (event) => {
  try {
    await runBatch(event.data);
  } catch (error) {
    self.postMessage({ error: `The batch stopped: ${error}` });
  }
};

async function runBatch({ map, scenarios, sample, methods }) {
  let tool;
  try {
    tool = await self.start_comparetool({ locateFile: (p) => p });
  } catch (error) {
    self.postMessage({ error: `The search module did not load: ${error}` });
    return;
  }
  let mapName, scenarioName;
  if (sample) {  // samplemaps' map and scenario file, made here
    mapName = fileName(sample.name);
    scenarioName = mapName + '.scen';
    self.postMessage({ making: true });
    const error = tool.ccall('web_compare_batch_sample', 'string',
                             ['string', 'number', 'number', 'number', 'number', 'string'],
                             [sample.kind, sample.width, sample.height, sample.count, sample.seed, mapName]);
    if (error) {
      self.postMessage({ error });
      return;
    }
  } else {
    mapName = fileName(map.name);
    scenarioName = fileName(scenarios.name);
    if (scenarioName === mapName) scenarioName += ' (scenarios)';
    tool.FS.writeFile(mapName, new Uint8Array(map.bytes));
    tool.FS.writeFile(scenarioName, new Uint8Array(scenarios.bytes));
  }
  const loaded = JSON.parse(tool.ccall('web_compare_batch_load', 'string', ['string', 'string'],
                                       [mapName, scenarioName]));
  tool.FS.unlink(mapName);
  tool.FS.unlink(scenarioName);
  if (loaded.error) {
    self.postMessage({ error: loaded.error });
    return;
  }
  self.postMessage({ loaded });
  const count = loaded.scenarios, total = count * methods.length;
  let done = 0, last = performance.now();
  // Small pieces, so that the page hears how far the batch is; the pieces grow while they are quick.
  let piece = 16;
  for (const k of methods) {
    for (let from = 0; from < count;) {
      const begin = performance.now();
      const to = from + piece;
      done += tool.ccall('web_compare_batch_run', 'number', ['number', 'number', 'number'], [k, from, to]);
      from = to;
      const now = performance.now();
      if (now - begin < 20 && piece < 4096) piece *= 2;
      if (now - last >= kReportEvery) {
        last = now;
        self.postMessage({ done, total });
      }
    }
  }
  self.postMessage({ done, total });
  const report = JSON.parse(tool.ccall('web_compare_batch_report', 'string', ['array', 'number'],
                                       [new Uint8Array(methods), methods.length]));
  self.postMessage({ report });
}
